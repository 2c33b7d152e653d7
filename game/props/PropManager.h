// Prop counters and the offers that slide in during endless and projectile play. Built so far: the card
// panel's revive offer, which the first red-line crossing of a game opens, with its countdown, its rewarded
// video and what follows an unavailable video; the counters' redraw; the closing operations the red line,
// the ads and the menus call; the admin gesture and the test key R. The merge offers, the launch-pool offer,
// the rescue offer and the clear card come with the props; their flags exist and stay clear until then.
//
// The card panel rests at local height `devicePos` (above the screen: 1400, 1600 or 1500 by screen class)
// and shows at 310:
//
//   TriggerLife       the card slides in (0.6 s), "复活", the revive picture, "x1"; shooting is blocked while
//                     it is open; FlyOutCardAlive runs its countdown
//   FlyOutCardAlive   6.6 s, then the card slides out (0.25 s), 0.5 s later the game ends (RealOver)
//   OnClickDoubleGet  the card goes at once and the rewarded video of index 888 is asked for; NetError ends
//                     the game 1 s later if none was ready, or once a video closed before its end has paid
//                     nothing; its reward AdBack888 revives (GameManager::Alive)
//
// A session part: a restart, a mode start or leaving to the menu stops the countdown and the video check,
// puts the card away and drops a reward still to come for the old game.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/time/Routine.h"
#include "game/core/SessionPart.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class Text;
class UiImage;
}  // namespace eng

namespace game {

class PropManager : public eng::Component, public SessionPart {
 public:
  // The event index of the revive's rewarded video.
  static constexpr int kReviveVideo = 888;
  static constexpr float kReviveSeconds = 6.6f;
  static constexpr float kCardShownY = 310.0f;
  static constexpr const char* kFlyOutCardAlive = "FlyOutCardAlive";
  static constexpr const char* kNetError = "NetError";
  // How long after its video closed the revive's reward may still come (the ads pay 0.4 s after a close).
  static constexpr float kRewardGrace = 0.6f;

  // ---- offers ----
  std::vector<std::string> propSprite{"SkillPrefab/Bomb", "SkillPrefab/Wan", "SkillPrefab/Alive"};
  bool onlyOneTime = true;
  bool flyinnow = false;    // a merge offer is in progress
  bool fullovernow = false;  // the rescue offer is open
  bool over = false;         // the revive offer is open
  bool onfullYime = false;   // a full-screen ad is due
  bool shownow = false;      // the merge offer's button countdown runs
  std::int32_t freeGiveCount = 1;
  eng::ObjectRef flyInPanel, cardPanel;
  eng::Ref<eng::Text> achieveText, achieveCountTextDown, achieveCountText, btnText;
  eng::Ref<eng::UiImage> propIcon, propIcon2;
  eng::ObjectRef tippos;
  eng::ObjectRef adiconBomb, adiconWan, adiconWan2, adIcon248;
  eng::Ref<eng::Text> currentBombText, currentWanText, currentWanText2, current248Text;
  float devicePos = 1500.0f;  // local height of the panels out of view
  eng::ObjectRef btn;
  eng::ObjectRef adimg, adimg2;  // button marks: with a video, without
  eng::ObjectRef t1, t2;         // card titles: rescue, revive
  eng::Ref<eng::UiImage> fillc, btnFillc;
  float fillt = 0.0f;
  float ft = 7.6f;
  bool on2048 = false;  // the launch-pool offer is open
  eng::ObjectRef upgradePoolPanel, late2NoThkbtn;
  std::int32_t valuePlayerIndex = 0;
  eng::ObjectRef thisTimeShowText;
  float fulladTime = 300.0f;
  float currentFulladTime = 300.0f;
  // The admin gesture: presses of the first control that arm it, then of the second that fill the stock.
  std::int32_t admindex = 0;
  bool leok = false, reok = false;
  std::int32_t adminFirstPresses = 5, adminSecondPresses = 5;

  // ---- engine steps ----
  void Start() override;
  void Update() override;

  // ---- counters and per-game state ----
  void ReflashText();
  void ResetAready();

  // ---- the revive offer ----
  void TriggerLife();
  // The card's button: takes the open card offer.
  void OnClickDoubleGet();
  // The card's "放弃": the countdown is cut short and the game ends as when it runs out.
  void OnClickGiveUp();
  // Reward of the revive's video.
  void AdBack888();
  bool reviveVideoPending() const { return reviveVideo_; }

  // ---- offers of later features (the rescue, the merge and launch-pool offers) ----
  void TriggerFullOver() {}
  void TriggerFlyIn(int /*size*/) {}

  // Rewards of rewarded videos (the ad controller calls them when a video was watched). Inert until their
  // offers land.
  void AdBack() {}               // the fly-in offer: 2 universal cubes or 2 bombs
  void AdBack2() {}              // the rescue card
  void AdBackBomb() {}           // 1 bomb
  void AdBackWan() {}            // 1 universal cube
  void AdBack248Card() {}        // 1 clear card
  void OnUpGradePoolAdBack() {}  // the upgraded launch pool

  // ---- closing operations ----
  // The revive offer opens: any merge offer or rescue card goes at once.
  void OutSetNoShow();
  // Game over: the launch-pool offer closes.
  void GameOverClosePoolPanel();
  // The final end and the menu: a running merge offer ends at once.
  void StopAllCon();
  // After every completed rewarded video and every closed interstitial: the merge offer closes and the
  // offer flags clear.
  void OnCloseAdCheckNoBug();

  // The admin gesture: t 1 is the first hidden control, any other value the second.
  void OutAdminAddThinks(int t);

  // ---- session part ----
  void OnSessionEnd(GameManager& gm) override;
  const char* ReportSection() const override { return "props"; }
  void Report(const GameManager& gm, nlohmann::json& out) const override;

 private:
  // An endless or projectile game in play with no offer of the red line open: where the test key acts.
  bool TestKeyActs(const GameManager& gm) const;
  void CountDownCard(float dt);
  void PutCardAway();
  void SlideCard(float y, float seconds);
  eng::Routine FlyOutCardAlive();
  eng::Routine NetError();
  void EndGame();

  eng::RoutineHandle flyOutCardAlive_, netError_;
  bool reviveVideo_ = false;  // the revive's video was asked for and its reward has not come
};

}  // namespace game
