// What follows a decided level, as a session part (game/core/SessionPart.h).
//
// Won: 1.7 s later (real time) the pass reward (150) and 20 for every step left are paid and the level
// number advances (the last level replays); the success panel opens and counts both lines up, then the
// multiplier needle swings: taking it shows the multiplier, a rewarded video (index 777) pays the extra gold
// and the next level starts; the plain button starts it at once, after an interstitial.
//
// Lost (the steps ran out and the board settled): 1.2 s later (real time) the step offer opens and the game
// stands still (time scale 0): 8 more steps for a rewarded video (index 1), or 5 for 1200 gold; closing it
// leads to the final panel, whose try-again replays the level after an interstitial.
//
// Keys A and D jump a level back and forth. Every way to another level, and every end of the session,
// stops the sequences still waiting; a win whose reward is still waiting is paid then, so leaving to the
// menu during the 1.7 s never loses it, and no panel opens over the menu.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/time/Routine.h"
#include "game/core/SessionPart.h"

namespace eng {
class Text;
}

namespace game {

class LevelResults : public eng::Component, public SessionPart {
 public:
  static constexpr int kPassGold = 150;
  static constexpr int kGoldPerStep = 20;
  static constexpr int kStepsForVideo = 8;
  static constexpr int kStepsForGold = 5;
  static constexpr int kStepsPrice = 1200;
  static constexpr int kVideoSteps = 1;     // rewarded-video event index of the step offer
  static constexpr int kVideoGold = 777;    // rewarded-video event index of the multiplier
  static constexpr int kFlyingCoins = 10;

  // ---- won ----
  void OnLevelSuccess();
  void JumpNumber();
  // Every frame while the multiplier is on offer: the needle swings and the button shows its gold.
  void DealBtnShowGolds(int finalGold);
  static int DealHowMuchTimes(float z);
  void OnSelectGetGold();
  void AdBackAddGold();
  void Level_NextLevel();

  // ---- lost ----
  void RealFailedShow();
  void OnLevelFailed();
  void Level_More5Steps();
  void More5StepsAdBack();
  void Level_More5StepsGold();
  void OnCloseLewvFailed();
  void Level_TryAgain();

  void AdminJumpLevel(bool left);

  // The level number after `mlevel` is passed in a table of `count` levels (the last one stays), and the
  // one a key jump goes to.
  static int NextLevelNumber(int mlevel, int count);
  static int JumpedLevelNumber(int mlevel, int count, bool left);

  // SessionPart.
  void ModeStep(GameManager& gm) override;
  void OnSessionEnd(GameManager& gm) override;
  bool More5StepsAdBack(GameManager& gm) override;
  bool AdBackAddGold(GameManager& gm) override;

 private:
  eng::Routine OnLevelSuccessRoutine();
  eng::Routine JumpNumberRoutine();
  // One line of the success panel counting "x0", "x20", ... up to "x<amount>".
  static eng::Routine CountUp(eng::Ref<eng::Text> line, int amount);
  eng::Routine DoNext();
  eng::Routine RealFailedShowRoutine();
  // Pays the win: the gold and the next level number, once.
  void PaySuccess(GameManager& gm);
  // To the level "mlevel" now names: the board cleared at once, the launcher emptied, the scene re-tinted,
  // and a new start.
  void StartStoredLevel(GameManager& gm);
  // Every result panel closed and the game running again.
  void CloseAll(GameManager& gm);
  void GiveSteps(GameManager& gm, int steps);
  void RefreshGold(GameManager& gm);

  bool successUnpaid_ = false;
  bool choosing_ = false;  // the multiplier was taken; the next level is on its way
};

}  // namespace game
