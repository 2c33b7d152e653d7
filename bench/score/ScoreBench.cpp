// Cost of scoring merges in the real scene on a real store file (WAL journal), the store being read and
// written on every merge: the scoring step alone (running score, best score, texts, build points), the
// whole merge (cube, sound, haptic, floating text, scoring), and a burst of merges landing in one frame,
// timed merge by merge, whose worst case is what a player could see as a hitch.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/CellBox.h"
#include "game/core/GameManager.h"
#include "game/meta/MapManager.h"
#include "game/meta/Prefs.h"
#include "game/scene/GameScene.h"
#include "game/scene/SceneSettings.h"

namespace {

using game::GameManager;

struct Game {
  explicit Game(bool memory = false) {
    std::string pattern = (std::filesystem::temp_directory_path() / "cubeshot-score-XXXXXX").string();
    dir = mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::temp_directory_path() / "cubeshot-score";
    store = memory ? eng::SettingsStore::OpenMemory() : eng::SettingsStore::OpenFile(eng::SettingsStore::FileIn(dir));
    game::Prefs::Bind(store.get());
    const char* src = std::getenv("CUBESHOT_SOURCE_DIR");
    std::string error;
    auto s = game::SceneSettings::LoadFile(std::string(src ? src : CUBESHOT_SOURCE_DIR_DEFAULT) + "/data/scene.json", error);
    world = std::make_unique<eng::World>(eng::WorldOptions{.seed = 1, .headless = true});
    gm = &game::GameScene::Build(*world, s ? *s : game::SceneSettings{});
    game::GameScene::StartEndless(*gm);
    world->StepSeconds(1.0f);
  }
  ~Game() {
    world.reset();
    game::Prefs::Bind(nullptr);
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // A merge source where a partner cube was.
  eng::Transform& Source() {
    eng::GameObject* pool = gm->shootPool.Get();
    eng::GameObject* o = world->Instantiate(gm->cellBoxPrefab_High, &pool->transform());
    o->transform().SetLocalPosition({0.0f, 1.5f, -30.0f});
    return o->transform();
  }
  void ClearBoard() {
    for (eng::Transform* t : gm->shootPool.Get()->transform().children()) world->Destroy(t->gameObject());
    for (eng::Transform* t : gm->floatValueTransform.Get()->transform().children()) world->Destroy(t->gameObject());
    gm->allCellBoxList.clear();
    world->Step();
  }

  std::filesystem::path dir;
  std::unique_ptr<eng::SettingsStore> store;
  std::unique_ptr<eng::World> world;
  GameManager* gm = nullptr;
};

// The scoring step of one merge: two to four store reads and two or three committed writes.
// Arg 0: scene 1 (no build points); 1: a scene being built (one more read-add-write).
void BM_DealSourceCurrent(benchmark::State& state) {
  Game g;
  if (state.range(0)) g.gm->mapManager.Get()->GetComponent<game::MapManager>()->currentSelect = 3;
  for (auto _ : state) g.gm->DealSourceCurrent(8);
  state.SetLabel(state.range(0) ? "building a scene" : "scene 1");
}
BENCHMARK(BM_DealSourceCurrent)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One whole merge as the merge rule makes it: the merged cube with its physics body, haptic pulse, merge
// sound, score with store writes, floating score text. The board is cleared outside the timing.
void BM_CreatNewCube(benchmark::State& state) {
  Game g;
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (++n % 64 == 0) g.ClearBoard();
    eng::Transform& source = g.Source();
    state.ResumeTiming();
    g.gm->CreatNewCube(16, source, true);
  }
}
BENCHMARK(BM_CreatNewCube)->Unit(benchmark::kMicrosecond);

double ThreadCpuMicros() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

// A burst: 30 merges in one frame (a big chain reaction), each timed alone, over many bursts. Reports the
// worst single merge and the worst whole burst, checkpoints of the store included, in wall time and in
// the main thread's own CPU time (the difference is time spent waiting: the disk, or a busy machine).
// Arg 0: store file; 1: in-memory store (what the merge costs without the disk).
void BM_MergeBurst(benchmark::State& state) {
  Game g(state.range(0) != 0);
  constexpr int kBurst = 30;
  std::vector<double> merges;
  double worstBurst = 0.0, worstCpu = 0.0, worstBurstCpu = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    g.ClearBoard();
    std::vector<eng::Transform*> sources;
    for (int i = 0; i < kBurst; ++i) sources.push_back(&g.Source());
    state.ResumeTiming();
    const auto burstStart = std::chrono::steady_clock::now();
    const double burstCpu = ThreadCpuMicros();
    for (eng::Transform* s : sources) {
      const auto t0 = std::chrono::steady_clock::now();
      const double c0 = ThreadCpuMicros();
      g.gm->CreatNewCube(32, *s, true);
      worstCpu = std::max(worstCpu, ThreadCpuMicros() - c0);
      merges.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    worstBurstCpu = std::max(worstBurstCpu, ThreadCpuMicros() - burstCpu);
    worstBurst = std::max(worstBurst,
                          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - burstStart).count());
  }
  std::sort(merges.begin(), merges.end());
  auto at = [&](double q) { return merges.empty() ? 0.0 : merges[static_cast<std::size_t>(q * (merges.size() - 1))]; };
  state.counters["merge_p50_us"] = at(0.5);
  state.counters["merge_p99_us"] = at(0.99);
  state.counters["merge_p999_us"] = at(0.999);
  state.counters["merge_max_us"] = merges.empty() ? 0.0 : merges.back();
  state.counters["merge_max_cpu_us"] = worstCpu;
  state.counters["burst_max_us"] = worstBurst;
  state.counters["burst_max_cpu_us"] = worstBurstCpu;
  state.SetLabel(state.range(0) ? "memory store" : "store file");
}
BENCHMARK(BM_MergeBurst)->Arg(0)->Arg(1)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
