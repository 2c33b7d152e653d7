// A headless game for tests: the real scene from data/scene.json, real physics, an in-memory settings store,
// and the few verbs a rule test needs (press, drag, release, place a cube, step, find, read a key).
#pragma once

#include "engine/input/InputSystem.h"
#include "engine/runtime/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/CellBox.h"
#include "game/core/GameManager.h"
#include "game/scene/SceneSettings.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

namespace game::test {

// The repository's scene settings (CUBESHOT_SOURCE_DIR/data/scene.json).
SceneSettings RepoSettings();

class GameFixture {
 public:
  explicit GameFixture(const SceneSettings& settings = RepoSettings(), std::uint64_t seed = 1);
  ~GameFixture();

  eng::World& world() { return *world_; }
  GameManager& gm() { return *gm_; }
  eng::SettingsStore& store() { return *store_; }

  // Starts an endless session and steps until the first cube waits on a ready launcher.
  void StartEndless();
  // Starts a projectile session as its menu button does; its volley begins 0.5 s later.
  void StartWater();
  // Steps until the launcher is ready (at most `maxSeconds`); false if it never got ready.
  bool WaitForLauncher(float maxSeconds = 5.0f);

  // Pointer at screen pixels (origin bottom left); each applies at the next frame.
  void Press(glm::vec2 p);
  void MoveTo(glm::vec2 p);
  void Release(glm::vec2 p);
  // Press, one frame, optional move, one frame, release, one frame: a complete shot.
  void Shoot(float dragPixels = 0.0f);

  void StepFrames(int n) { world_->StepFrames(n); }
  void StepSeconds(float s) { world_->StepSeconds(s); }
  // Steps frames until `pred` holds (true) or `maxSeconds` pass (false).
  template <class Pred>
  bool StepUntil(Pred pred, float maxSeconds) {
    const double end = world_->clock().unscaledTime + maxSeconds;
    while (world_->clock().unscaledTime < end) {
      if (pred()) return true;
      world_->Step();
    }
    return pred();
  }

  // A cube in play, as a merge result or the level builder leaves one: settled (not newborn), reacting to
  // contacts, listed, at rest at `pos` (y is set so it sits on the floor when `onFloor`).
  CellBox& PlaceCube(int value, glm::vec3 pos, bool onFloor = true);

  eng::GameObject* Find(const std::string& name) { return world_->Find(name); }
  int Key(const std::string& key) { return store_->GetInt(key); }

  // Live cubes in play under the shooting pool (not dying unless asked).
  std::vector<CellBox*> Cubes(bool includeDying = false);
  int CountValue(int value);

 private:
  std::unique_ptr<eng::SettingsStore> store_;
  std::unique_ptr<eng::World> world_;
  GameManager* gm_ = nullptr;
};

}  // namespace game::test
