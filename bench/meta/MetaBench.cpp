// The scene load and the first frame of a headless game while the network day is read: with an answer at
// once, and with a date source that answers only after 2 s (a slow network). The read runs on a worker,
// so the load and the first frame cost the same either way.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "engine/runtime/World.h"
#include "engine/store/SettingsStore.h"
#include "game/app/AudioManager.h"
#include "game/meta/NetworkTime.h"
#include "game/meta/Prefs.h"
#include "game/scene/GameScene.h"
#include "game/scene/SceneSettings.h"

namespace {

void BM_SceneLoadAndFirstFrame(benchmark::State& state) {
  std::string error;
  const auto settings = game::SceneSettings::LoadFile(game::SceneSettings::DefaultFile(CUBESHOT_DEFAULT_DATA_DIR), error);
  if (!settings) {
    state.SkipWithError(error.c_str());
    return;
  }
  const auto delay = std::chrono::milliseconds(state.range(0));
  game::NetworkTime::dateSource = [delay] {
    std::this_thread::sleep_for(delay);
    eng::WebDateResult answer;
    answer.status = eng::WebDateResult::Status::kOk;
    answer.time = std::chrono::sys_days(std::chrono::year{2026} / 3 / 10) + std::chrono::hours(12);
    return answer;
  };
  game::AudioManager::silentOutput = true;
  auto Load = [&] {
    eng::World world(eng::WorldOptions{.seed = 1, .headless = true});
    game::GameScene::Build(world, *settings);
    world.Step();
  };
  {
    auto store = eng::SettingsStore::OpenMemory();  // warm: the sound bank and the island plans are made once
    game::Prefs::Bind(store.get());
    Load();
    game::Prefs::Bind(nullptr);
  }
  for (auto _ : state) {
    auto store = eng::SettingsStore::OpenMemory();
    game::Prefs::Bind(store.get());
    Load();
    state.PauseTiming();  // a slow read goes on by itself and is not waited for
    game::Prefs::Bind(nullptr);
    state.ResumeTiming();
  }
  game::NetworkTime::dateSource = {};
}
BENCHMARK(BM_SceneLoadAndFirstFrame)->Arg(0)->Arg(2000)->ArgName("date_after_ms")->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace
