// A headless game whose online session runs over a scripted service (ScriptedService): the real scene,
// NetMain, the receivers and both matches, with the room, the replies and the opponent's texts played by
// the test.
//
//   MatchFixture f;
//   f.ReachMatch(BattleType::notsamescene);     // request, room, both ready, match found, 2.8 s, playing
//   f.OpponentSends("120,0");                    // a frame with the opponent's text
#pragma once

#include "GameFixture.h"
#include "ScriptedService.h"

#include "game/net/NetMain.h"

#include <memory>
#include <string>

namespace game {
class MetaGameController;
class ScoreMatch;
class TurnMatch;
}  // namespace game

namespace game::test {

class MatchFixture : public GameFixture {
 public:
  static constexpr const char* kOpponent = "2000002";

  explicit MatchFixture(const SceneSettings& settings = RepoSettings(), std::uint64_t seed = 1);

  NetMain& net() { return *net_; }
  MetaGameController& meta();
  ScoreMatch& score();
  TurnMatch& turn();
  ScriptedService::Script& script() { return *script_; }

  // The room of the own player and the opponent (in this order unless `opponentFirst`), both online, with
  // these ready statuses.
  void SetRoom(bool ownReady, bool opponentReady, bool opponentFirst = false);
  // Presses the match's entry as the menu does and steps until the session waits in a room.
  void EnterRoom(BattleType type);
  // From nothing to a running match: the entry, the room, both ready, the match found and its 2.8 s.
  void ReachMatch(BattleType type, bool opponentFirst = false);
  // A frame carrying `text` from the opponent (and, when given, the own text), then one game frame.
  void OpponentSends(const std::string& text, const std::string& own = {});
  // Frames without texts, one a game frame, until `pred` holds (true) or `maxFrames` went out (false).
  template <class Pred>
  bool FramesUntil(Pred pred, int maxFrames) {
    for (int i = 0; i < maxFrames && !pred(); ++i) {
      script_->Frame(nextFrame++, {});
      StepFrames(1);
    }
    return pred();
  }
  std::uint64_t nextFrame = 1;

 private:
  std::shared_ptr<ScriptedService::Script> script_;
  NetMain* net_ = nullptr;
};

}  // namespace game::test
