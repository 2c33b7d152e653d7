// How a subsystem takes part in a session. The session controller (GameManager) runs the session's data
// model and its fixed order of work; the later subsystems (level work, props, the opening skills, the
// projectile volley, game over, auto-aim, the matches) are components in their own folders that also
// derive from SessionPart, are added to the controller's hooks by the scene (GameManager::hooks.Add), and
// override only the hooks they need. The controller calls them at fixed places; every such place carries a
// comment naming the hook, so one `git grep` lists them all (docs/architecture.md).
//
// Parts are called in the order they were added. A hook that returns bool is a claim: the first part that
// returns true handles it and the rest are not asked. A part reads and writes the controller's fields by
// their names; it never includes another subsystem's folder (props/, level/ and net/ reach each other only
// through these hooks and the controller's fields).
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace eng {
class Transform;
}

namespace game {

class GameManager;

class SessionPart {
 public:
  virtual ~SessionPart() = default;

  // ---- the start of play (StartInit, then StartPlay) ----
  // An endless or projectile game once "jiesuo5" is 3 or more: a part that opens play itself (the opening
  // skill panel) returns true and later calls GameManager::StartPlay. With no such part play starts at once.
  virtual bool TakesOverStart(GameManager& /*gm*/) { return false; }
  // Play starts in the projectile mode: the part that runs the opening volley starts it (keeping its handle
  // in GameManager::volleyRoutine) and returns true. With none, play starts as in the endless mode.
  virtual bool StartVolley(GameManager& /*gm*/) { return false; }
  // One volley shot (ReleaseToShoot(true)) of the cube waiting on the launcher; true when fired.
  virtual bool VolleyShot(GameManager& /*gm*/) { return false; }
  // A release of the pointer in the same-scene match: that match's own launch (its launcher, its cube, its
  // force). True when handled.
  virtual bool ReleaseToShootSame(GameManager& /*gm*/) { return false; }

  // ---- every frame of a running session (GameManager::Update) ----
  // Right after the pointer is read, outside the volley: the red-line flash and the rescue check.
  virtual void RedLineStep(GameManager& /*gm*/) {}
  // After the pointer, the red-line step and the camera: the two-scene match check, the same-scene turn
  // control and the level-mode work (results, gold buttons, the out-of-steps check, admin keys).
  virtual void ModeStep(GameManager& /*gm*/) {}

  // ---- events of play ----
  // A settled cube touched the red line (OnGameOver): the match loss, or the revive offer and the end of the
  // game. True when handled.
  virtual bool OnRedLine(GameManager& /*gm*/) { return false; }
  // The game ends for good (RealOver): the second crossing, an expired or failed revive offer. The part
  // that fills the results (or restarts the demo) returns true.
  virtual bool OnFinalEnd(GameManager& /*gm*/) { return false; }
  // The revive was granted (Alive, after its rewarded video): the part that clears the danger zone and gives
  // the launcher back returns true.
  virtual bool OnRevive(GameManager& /*gm*/) { return false; }
  // Level mode: a cube of value `size` was made, or an item of code `size` collected, at `where`
  // (DealIfTargetSize).
  virtual void OnTargetMade(GameManager& /*gm*/, int /*size*/, eng::Transform& /*where*/) {}
  // The universal-cube button is pressed for the player (ChangeBoxToWanNeng1: the first-time tip's close
  // outside level mode): the part that holds the stock puts a universal cube on the launcher. True when done.
  virtual bool ChangeBoxToWanNeng1(GameManager& /*gm*/) { return false; }
  // Rewards of rewarded videos that the controller keeps by name: 8 more steps for a failed level
  // (More5StepsAdBack) and the level-end multiplier's gold (AdBackAddGold). True when paid.
  virtual bool More5StepsAdBack(GameManager& /*gm*/) { return false; }
  virtual bool AdBackAddGold(GameManager& /*gm*/) { return false; }
  // A numbered cube was just loaded on the launcher (LoadRandomBox): the rescue series swaps it.
  virtual void OnCubeLoaded(GameManager& /*gm*/) {}
  // The launcher became ready with a numbered cube (SetCanShoot): the auto-aim player takes its turn.
  virtual void OnLauncherReady(GameManager& /*gm*/) {}
  // The session ends: a restart, a mode start or leaving to the menu. Stop every timed sequence and
  // delayed call started for it, so none of them reaches the next session or the menu.
  virtual void OnSessionEnd(GameManager& /*gm*/) {}

  // ---- the --report json ----
  // Name of the part's section of the report, or null for none; Report fills that section (an object).
  virtual const char* ReportSection() const { return nullptr; }
  virtual void Report(const GameManager& /*gm*/, nlohmann::json& /*out*/) const {}
};

}  // namespace game
