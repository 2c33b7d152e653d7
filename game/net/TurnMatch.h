// The same-scene turn match: both players shoot in turn into one shared board, each seeing it from its own
// launcher's end; the first to make a cube of the target value (`levelAimBox`) wins. The side whose turn
// it is runs the physics and sends the board every frame; the other side's copies follow (CellBoxSame).
//
//   opening      the second player of the room places an opening layout and sends it; both sides show
//                the target banner ("率先合成{0}的人获胜") and 2.6 s later the turns begin, the layout's
//                receiver first (InitSameSceneMatch)
//   own turn     a cube on the same-scene launcher (LoadRandomBoxSameScene), the board given to the own
//                physics on the next frame; the player shoots (ReleaseToShootSame) or the turn clock does;
//                2 s after the shot, once the board is at rest (or at most `turnEndSeconds` after the shot,
//                rested or not), and 0.5 s later, the turn passes (OverTrun)
//   other turn   the banner says so, and 0.5 s later every cube follows the opponent's texts
//   end          a merge making the target wins (OnSameWin); the opponent's win field loses (OnSameLose);
//                the opponent leaving wins
//
// Every cube of the shared board is a direct child of `netCellTransform`, which sits at the world's
// origin: the launcher's, shot and merged cubes, the cubes of received records and the opening cubes (posed
// by the marker `oneSceneInitPos`). Every hand-over is recorded (the board given, the board taken) so two
// players' reports show that both held the same board. A session part: its delayed calls end with the
// session, and the shared board is cleared at every session end.
#pragma once

#include "engine/runtime/Handle.h"
#include "engine/runtime/ProcessInstance.h"
#include "game/core/SessionPart.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace game {

class CellBoxSame;
class MetaGameController;
struct CubeRecord;
struct OpeningLayout;

class TurnMatch : public eng::ProcessInstance<TurnMatch>, public SessionPart {
 public:
  static constexpr float kStartSeconds = 2.6f;      // from the opening to the first turn
  static constexpr float kBannerSeconds = 2.5f;     // the target banner, then texts are applied
  static constexpr float kShotOverSeconds = 2.0f;   // from a shot to the rest check
  static constexpr float kPassSeconds = 0.5f;       // from rest to the hand-over, and to following
  static constexpr float kTurnTipSeconds = 2.0f;    // the turn banner fades in this long
  static constexpr float kBannerFade = 3.5f;        // alpha per second
  static constexpr const char* kOwnTurnText = "<color=#87ff33>轮到你了</color>";
  static constexpr const char* kEnemyTurnText = "<color=#ff335d>对手回合</color>";

  enum class Outcome { kNone, kWin, kLoss };
  // One hand-over: the board this side gave (as the opponent reads it) or took (in its own coordinates).
  struct HandOver {
    struct Cube {
      std::string onlyID;
      std::int32_t value = 0;
      glm::vec3 position{0.0f};
    };
    double time = 0.0;
    bool given = false;  // false: taken
    bool opening = false;
    std::vector<Cube> cubes;
  };

  eng::Ref<MetaGameController> game;
  float turnEndSeconds = 10.0f;  // a turn ends at most this long after its shot

  // A new match: no result, no hand-overs, nothing pending.
  void BeginMatch();

  // ---- the opening ----
  // Places an opening layout's cubes (own records at the marker), shows the target banner, and applies the
  // opponent's texts once it is gone.
  void CreatBoxInSceneOne(const OpeningLayout& layout);
  // The turns begin 2.6 s from now: the opponent's first (RealStartGame) or the own (RealStartGameSync).
  void RealStartGame();
  void RealStartGameSync();

  // ---- turns ----
  void InitSameSceneMatch(bool myturn);
  void MyTurnNow();
  void EnemyTurnNow();
  void ShowTurnText(int w);
  void OverTrun();
  void DealTurnTimeAndControl(GameManager& gm);
  void SetBoxOwnerhip(bool emycontrol);
  bool CheckAllStop() const;

  // ---- the launcher and merges ----
  void LoadRandomBoxSameScene();
  void ReleaseToShootSame();
  void CreatNewCubeSame(int size, eng::Transform& pos);
  // A cube for a record of the opponent's board, following its targets.
  CellBoxSame* CreateBoxAsyncSame(const CubeRecord& record);
  // The force of a shot of `value`: MathfDeal(value) * -20 - 3260 along the launcher's forward axis.
  static float LaunchForceSame(int value);

  // ---- the end ----
  void LoseTheSameMatch();
  void OnSameWin();
  void OnSameLose();
  void OnBackWhenBattle();
  void ClearOneSceneBox();
  void ClearCellList();

  // The hand-over of the board that went out in the text just composed (the first text after the own
  // turn ended), with `board` the whole board as the opponent reads it.
  void RecordGiven(std::span<const CubeRecord> board);
  bool handOverPending() const { return handOverPending_; }

  Outcome outcome() const { return outcome_; }
  const std::vector<HandOver>& handOvers() const { return handOvers_; }
  int turnsPlayed() const { return turns_; }
  static const char* OutcomeName(Outcome o);

  // ---- session part ----
  void ModeStep(GameManager& gm) override;
  bool ReleaseToShootSame(GameManager& gm) override;
  void OnSessionEnd(GameManager& gm) override;

 private:
  // A cube of the shared board: value, label, face, growing to its size; null when it cannot be made.
  CellBoxSame* MakeSameCube(int value, const glm::vec3& worldPosition, bool grow);
  void RegisterCube(CellBoxSame& cube);
  void RecordTaken();
  void Banner(float dt);
  void SetFill(const eng::ObjectRef& fill, float amount);
  void ClearBoard();
  std::vector<CellBoxSame*> BoardCubes() const;

  Outcome outcome_ = Outcome::kNone;
  std::vector<HandOver> handOvers_;
  bool handOverPending_ = false;
  bool firstTurn_ = true;
  double shotTime_ = -1.0;
  int turns_ = 0;
};

}  // namespace game
