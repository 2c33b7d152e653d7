// Cost of the settings store's operations on a real file (WAL journal), the way the game uses it: a few
// hundred keys, read-add-write on every merge. The burst benchmark times every single set of a long run of
// merges, checkpoints included, and reports the worst one: that is what could show as a hitch.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/SettingsStore.h"

namespace {

using eng::SettingsStore;

// A store file in a fresh temp folder, filled like a played-in game (about 400 keys).
struct BenchStore {
  explicit BenchStore(SettingsStore::SyncMode sync = SettingsStore::SyncMode::kNormal) {
    std::string pattern = (std::filesystem::temp_directory_path() / "cubeshot-bench-XXXXXX").string();
    dir = mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::temp_directory_path() / "cubeshot-bench";
    store = SettingsStore::OpenFile(SettingsStore::FileIn(dir), sync);
    for (int i = 0; i < 100; ++i) {
      store->SetInt("buildMap" + std::to_string(i), i * 10);
      store->SetInt("unlockMap" + std::to_string(i), i % 2);
      store->SetInt("skin" + std::to_string(i), 0);
    }
    for (const char* key : {"gold", "bomb", "wan", "mlevel", "currentsource", "bestsource", "totolsource"})
      store->SetInt(key, 100);
    store->SetString("loginTimeSpan", "2026-12-22");
  }
  ~BenchStore() {
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
  std::unique_ptr<SettingsStore> store;
};

void BM_SetIntFile(benchmark::State& state) {
  BenchStore b(state.range(0) ? SettingsStore::SyncMode::kFull : SettingsStore::SyncMode::kNormal);
  std::int32_t v = 0;
  for (auto _ : state) b.store->SetInt("currentsource", ++v);
  state.SetLabel(state.range(0) ? "synchronous=FULL" : "synchronous=NORMAL");
}
BENCHMARK(BM_SetIntFile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SetIntMemory(benchmark::State& state) {
  auto store = SettingsStore::OpenMemory();
  std::int32_t v = 0;
  for (auto _ : state) store->SetInt("currentsource", ++v);
}
BENCHMARK(BM_SetIntMemory)->Unit(benchmark::kMicrosecond);

void BM_GetIntFile(benchmark::State& state) {
  BenchStore b;
  for (auto _ : state) benchmark::DoNotOptimize(b.store->GetInt("buildMap42"));
}
BENCHMARK(BM_GetIntFile)->Unit(benchmark::kMicrosecond);

void BM_GetStringFile(benchmark::State& state) {
  BenchStore b;
  for (auto _ : state) benchmark::DoNotOptimize(b.store->GetString("loginTimeSpan"));
}
BENCHMARK(BM_GetStringFile)->Unit(benchmark::kMicrosecond);

void BM_HasKeyAbsentFile(benchmark::State& state) {
  BenchStore b;
  for (auto _ : state) benchmark::DoNotOptimize(b.store->HasKey("freeUnlockMap9"));
}
BENCHMARK(BM_HasKeyAbsentFile)->Unit(benchmark::kMicrosecond);

// One merge's store traffic (running score, best score, build points: three read-add-writes), 5000
// merges per iteration; every set is timed on its own. range(0): synchronous FULL instead of NORMAL.
// range(1): merges per frame, with a 2 ms gap between frames as the rest of a frame would give; 0 runs
// every merge back to back, a writer that never pauses (the worst case for checkpoints).
void BM_MergeBurst(benchmark::State& state) {
  BenchStore b(state.range(0) ? SettingsStore::SyncMode::kFull : SettingsStore::SyncMode::kNormal);
  const int perFrame = static_cast<int>(state.range(1));
  std::vector<double> setMicros;
  const int merges = 5000;
  setMicros.reserve(static_cast<std::size_t>(merges) * 3 * 4);
  for (auto _ : state) {
    for (int m = 0; m < merges; ++m) {
      if (perFrame > 0 && m % perFrame == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      for (const char* key : {"currentsource", "bestsource", "buildMap0"}) {
        std::int32_t value = b.store->GetInt(key) + 8;
        auto t0 = std::chrono::steady_clock::now();
        b.store->SetInt(key, value);
        auto t1 = std::chrono::steady_clock::now();
        setMicros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      }
    }
  }
  std::sort(setMicros.begin(), setMicros.end());
  auto at = [&](double q) { return setMicros[static_cast<std::size_t>(q * static_cast<double>(setMicros.size() - 1))]; };
  state.counters["set_p50_us"] = at(0.5);
  state.counters["set_p99_us"] = at(0.99);
  state.counters["set_max_us"] = setMicros.back();
  state.counters["sets_over_1ms"] = static_cast<double>(
      setMicros.end() - std::upper_bound(setMicros.begin(), setMicros.end(), 1000.0));
  state.SetLabel(state.range(0) ? "synchronous=FULL" : "synchronous=NORMAL");
}
BENCHMARK(BM_MergeBurst)
    ->Args({0, 10})
    ->Args({1, 10})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
