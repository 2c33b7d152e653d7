// Frame cost of level mode, headless: the real scene with the shipped table's largest level (the most cubes
// and obstacles) at rest, and while its proof is being played (shots, merges, obstacles reacting, icons
// flying); the same level drawn offscreen at 540 x 1170 with the game's visuals and HUD (and into a 16 x 32
// picture, which leaves the CPU's share; Mesa llvmpipe draws, so read the milliseconds as an upper bound);
// and what the level checker spends on one level: its calm start, one auto-player game and the replay of its
// proof.
#include "apps/cubeshot-levels/LevelCheck.h"
#include "apps/cubeshot-levels/LevelRun.h"
#include "apps/cubeshot-levels/Proofs.h"
#include "bench/render/BenchScene.h"
#include "engine/runtime/World.h"
#include "game/core/GameManager.h"
#include "game/meta/Prefs.h"
#include "game/scene/LevelScene.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelRecord.h"
#include "game/scene/SceneSettings.h"

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

std::string DataDir() {
  const char* dir = std::getenv("CUBESHOT_SOURCE_DIR");
  return dir ? std::string(dir) + "/data" : std::string(CUBESHOT_DEFAULT_DATA_DIR);
}

struct Shipped {
  game::SceneSettings settings;
  game::LevelData table;
  levels::Proofs proofs;
  int largest = 1;  // the level with the most cubes and obstacles

  Shipped() {
    spdlog::set_level(spdlog::level::warn);
    std::string error;
    settings = *game::SceneSettings::LoadFile(DataDir() + "/scene.json", error);
    const float lid = settings.lane.lidHeight - settings.level.columns.front().y;
    const game::LevelLoad load =
        game::LevelLoader::LoadFile(DataDir() + "/levels.json", game::LevelRules{lid, {"2", "4", "8", "16", "32", "64"}});
    table = *load.table;
    proofs = *levels::Proofs::Load(DataDir() + "/level-proofs.json", error);
    std::size_t most = 0;
    for (std::size_t i = 0; i < table.levelData.size(); ++i) {
      game::LevelError e;
      const auto record = game::LevelRecord::Parse(table.levelData[i], e);
      if (record && record->cubes.size() > most) {
        most = record->cubes.size();
        largest = static_cast<int>(i) + 1;
      }
    }
  }
  const levels::Proof* ProofOf(int n) const { return proofs.Find(n, table.levelData[static_cast<std::size_t>(n - 1)]); }
};

const Shipped& Data() {
  static const Shipped shipped;
  return shipped;
}

void BM_LevelFrameAtRest(benchmark::State& state) {
  const Shipped& d = Data();
  levels::LevelRun run(d.settings, d.table, d.largest, 1);
  run.world().StepSeconds(4.0f);
  for (auto _ : state) run.world().Step();
  state.counters["level"] = d.largest;
}
BENCHMARK(BM_LevelFrameAtRest)->Unit(benchmark::kMicrosecond);

// The largest level played by its proof, one frame an iteration, from its start to its end (then again).
void BM_LevelFramePlayed(benchmark::State& state) {
  const Shipped& d = Data();
  const levels::Proof* proof = d.ProofOf(d.largest);
  if (!proof) {
    state.SkipWithError("no proof of the largest level");
    return;
  }
  std::optional<levels::LevelRun> run;
  auto start = [&] {
    run.reset();
    run.emplace(d.settings, d.table, d.largest, proof->seed);
    run->Use(proof->shots);
  };
  start();
  const double end = proof->shots.back().t + 3.0;
  for (auto _ : state) {
    run->world().Step();
    if (run->time() > end) {
      state.PauseTiming();
      start();
      state.ResumeTiming();
    }
  }
  state.counters["level"] = d.largest;
}
BENCHMARK(BM_LevelFramePlayed)->Unit(benchmark::kMicrosecond);

// The largest level at rest, drawn into a picture of `picture` pixels.
void RunDrawnLevelFrame(benchmark::State& state, glm::ivec2 picture) {
  const Shipped& d = Data();
  bench::RunSceneFrames(state, picture, [&](eng::World& world, game::GameManager& gm) {
    game::Prefs::SetInt("mlevel", d.largest);
    game::LevelScene::UseTable(gm, d.table);
    game::LevelScene::StartLevel(gm);
    world.StepSeconds(4.0f);  // grown into their sizes, at rest, the first cube on the launcher
  });
  state.counters["level"] = d.largest;
}

void BM_LevelFrameDrawn(benchmark::State& state) { RunDrawnLevelFrame(state, {540, 1170}); }
BENCHMARK(BM_LevelFrameDrawn)->Unit(benchmark::kMillisecond);

void BM_LevelFrameSubmit(benchmark::State& state) { RunDrawnLevelFrame(state, {16, 32}); }
BENCHMARK(BM_LevelFrameSubmit)->Unit(benchmark::kMicrosecond);

void BM_CheckCalmStart(benchmark::State& state) {
  const Shipped& d = Data();
  for (auto _ : state) benchmark::DoNotOptimize(levels::CheckCalm(d.settings, d.table, d.largest));
}
BENCHMARK(BM_CheckCalmStart)->Unit(benchmark::kMillisecond);

void BM_CheckOneAutoPlayerGame(benchmark::State& state) {
  const Shipped& d = Data();
  levels::CheckOptions options;
  options.seeds = 1;
  for (auto _ : state) {
    levels::LevelResult r;
    levels::CheckAutoPlayer(d.settings, d.table, d.largest, options, r);
    benchmark::DoNotOptimize(r.wins);
  }
}
BENCHMARK(BM_CheckOneAutoPlayerGame)->Unit(benchmark::kMillisecond);

void BM_ProofReplay(benchmark::State& state) {
  const Shipped& d = Data();
  const levels::Proof* proof = d.ProofOf(d.largest);
  if (!proof) {
    state.SkipWithError("no proof of the largest level");
    return;
  }
  levels::ProofSearch search(d.settings, d.table, d.largest);
  for (auto _ : state) benchmark::DoNotOptimize(search.Replay(*proof).outcome);
}
BENCHMARK(BM_ProofReplay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
