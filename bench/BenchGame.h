// A headless game for the benchmarks of the game's rooms: the repository's scene settings
// (SceneSettings::DefaultFile: CUBESHOT_SOURCE_DIR, else the build's data folder), an in-memory settings store bound for the game's
// life, and the real scene built in a world of its own. The program defines CUBESHOT_DEFAULT_DATA_DIR.
#pragma once

#include "engine/runtime/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/GameManager.h"
#include "game/meta/Prefs.h"
#include "game/scene/GameScene.h"
#include "game/scene/SceneSettings.h"

#include <cstdint>
#include <memory>
#include <string>

namespace bench {

inline game::SceneSettings RepoSceneSettings() {
  std::string error;
  auto s = game::SceneSettings::LoadDefault(CUBESHOT_DEFAULT_DATA_DIR, error);
  return s ? *s : game::SceneSettings{};
}

struct BenchGame {
  std::unique_ptr<eng::SettingsStore> store = eng::SettingsStore::OpenMemory();
  std::unique_ptr<eng::World> world;
  game::GameManager* gm = nullptr;

  explicit BenchGame(std::uint64_t seed) {
    game::Prefs::Bind(store.get());
    world = std::make_unique<eng::World>(eng::WorldOptions{.seed = seed, .headless = true});
    gm = &game::GameScene::Build(*world, RepoSceneSettings());
  }
  ~BenchGame() {
    world.reset();
    game::Prefs::Bind(nullptr);
  }
  BenchGame(const BenchGame&) = delete;
  BenchGame& operator=(const BenchGame&) = delete;
};

}  // namespace bench
