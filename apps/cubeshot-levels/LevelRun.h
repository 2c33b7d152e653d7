// One level of a table played in a world of its own, as the game plays it: the real scene from the scene
// settings, a fresh in-memory settings store (an old player's: every first-time tip seen), the level
// entered as the menu enters it. The level checker's calm start, its auto-player runs and its proofs all
// play through this, so what they find is what a player meets.
//
// One world per process: a run binds the store and the managers' instances while it lives, so two runs
// never live at once in one process (the checker forks for its jobs).
#pragma once

#include "engine/input/InputScript.h"
#include "game/level/LevelData.h"
#include "game/scene/SceneSettings.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace eng {
class SettingsStore;
class World;
}  // namespace eng

namespace game {
class GameManager;
}

namespace levels {

// How a run ended.
enum class Outcome {
  Playing,   // not decided yet
  Won,       // every target met
  OutOfSteps,
  Stuck,     // steps left, but nothing has happened for a long time (no cube to shoot, no shot taken)
  Timeout,   // neither won nor lost in the time allowed
};
const char* NameOf(Outcome outcome);

// What a shot of the proofs and the search is: a drag of the finger from the middle of the screen that
// turns the launcher `yaw` degrees (+ to the screen's right), pressed at `t` seconds.
struct Shot {
  double t = 0.0;
  float yaw = 0.0f;
};

class LevelRun {
 public:
  static constexpr double kDragSeconds = 0.08;
  static constexpr float kPixelsPerDegree = 15.0f;  // the launcher's aim: 15 pixels of drag per degree

  // Level `number` (from 1) of `table`, world seeded with `seed`.
  LevelRun(const game::SceneSettings& settings, const game::LevelData& table, int number, std::uint64_t seed);
  ~LevelRun();
  LevelRun(const LevelRun&) = delete;
  LevelRun& operator=(const LevelRun&) = delete;

  eng::World& world() { return *world_; }
  game::GameManager& gm() { return *gm_; }
  double time() const;

  // The shots as the input script that plays them (the same events the game's --script reads).
  static eng::InputScript ScriptOf(const std::vector<Shot>& shots);
  // The script as JSON text for --script.
  static std::string ScriptJson(const std::vector<Shot>& shots);
  // Plays these shots from now on (their times are the world's real time).
  void Use(const std::vector<Shot>& shots);

  // The auto-aim player plays the level by itself.
  void StartAutoPlayer();

  Outcome outcome() const;
  // Steps until the level is decided or `seconds` more have passed; the outcome (Timeout when undecided).
  Outcome PlayFor(double seconds);
  // The time the next shot may be made: the launcher is ready with a numbered cube, and the board has come
  // to rest or has had `maxWait` seconds since `since`. Nothing when the level is decided first or `limit`
  // passes.
  std::optional<double> StepUntilReadyToShoot(double since, double maxWait, double limit);

  // Whether every body of the board is at rest (speeds below `tolerance`).
  bool AtRest(float tolerance = 0.05f) const;
  int stepsLeft() const;

 private:
  std::unique_ptr<eng::SettingsStore> store_;
  std::unique_ptr<eng::World> world_;
  game::GameManager* gm_ = nullptr;
};

}  // namespace levels
