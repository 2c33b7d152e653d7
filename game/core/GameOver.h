// The end of a game: what a settled cube on the red line does (the match loss, the one revive offer of a
// game, or the end at once), the final end with its records and result texts, the timed opening of the
// results, and the revive's sweep of the danger zone. A session part: the controller keeps the operations
// by their names (OnGameOver, RealOver, Alive) and hands them here through its hooks.
//
//   crossing   OnRedLine: ov set; with a revive left the prop manager's card offers it (life 1 -> 0),
//              otherwise the game ends
//   final end  OnFinalEnd: records ("jiesuo5", "playwjone", "totolsource"), the three result lines, the new
//              best mark 0.3 s later (SetShow), the results 1.6 s later and "iospj" 1 s after that
//              (ShowGameOver, GoToCommont), all on real time; in the demo the board is swept and the demo
//              starts again 1 s later
//   revive     OnRevive: every listed cube at world z -30 or more is marked dying, and 0.4 s later blown
//              away one by one, 0.05 s apart (DestroyPartAlive); then the launcher is ready again
//
// Every sequence and delayed call here stops at the end of the session (a restart, a mode start, leaving).
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/time/Routine.h"
#include "game/core/SessionPart.h"

namespace game {

class GameOver : public eng::Component, public SessionPart {
 public:
  // Names of the sequences and the delayed call, as the report lists them.
  static constexpr const char* kSetShow = "SetShow";
  static constexpr const char* kShowGameOver = "ShowGameOver";
  static constexpr const char* kDestroyPartAlive = "DestroyPartAlive";
  // The danger zone a revive clears: listed cubes at this world z or nearer the launcher.
  static constexpr float kAliveZoneZ = -30.0f;

  bool OnRedLine(GameManager& gm) override;
  bool OnFinalEnd(GameManager& gm) override;
  bool OnRevive(GameManager& gm) override;
  void OnSessionEnd(GameManager& gm) override;
  const char* ReportSection() const override { return "gameOver"; }
  void Report(const GameManager& gm, nlohmann::json& out) const override;

  // What runs now.
  bool showingNewBest() const;
  bool openingResults() const;
  bool clearingZone() const;

 private:
  // The two-scene match: the crossing loses it.
  static void LoseMatch(GameManager& gm);
  void FillResults(GameManager& gm);
  eng::Routine SetShow(eng::Ref<GameManager> gm);
  eng::Routine ShowGameOver(eng::Ref<GameManager> gm);
  static void GoToCommont();
  eng::Routine DestroyPartAlive(eng::Ref<GameManager> gm);

  eng::RoutineHandle setShow_, showGameOver_, destroyPartAlive_;
};

}  // namespace game
