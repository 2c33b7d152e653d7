// Cost of reading a level table at start-up: the whole check (JSON, every level's texts, the scene's rules)
// of tables of 60 and 1,000 levels shaped like real ones (13 cubes over 7 columns with obstacles and
// bindings, two targets), and the parse of one level as the builder does it at each level start.
#include "game/level/LevelLoader.h"
#include "game/level/LevelRecord.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

const game::LevelRules kRules{24.0f, {"2", "4", "8", "16", "32", "64"}};

game::LvData OneLevel() {
  return {"16,1|8,1|10001,1|32,3|4,3|20032,5|2,5|40016,7|8,9|43000,9|16,11|2,11|50008,13", "-1x2,64x1", " 18 ",
          "a level as long as the late ones"};
}

std::string Table(int levels) {
  const game::LvData lv = OneLevel();
  std::string json = "{\"levels\": [";
  for (int i = 0; i < levels; ++i) {
    json += std::string(i ? ",\n" : "") + "{\"e_cubedata\": \"" + lv.e_cubedata + "\", \"e_aim\": \"" + lv.e_aim +
            "\", \"e_step\": \"" + lv.e_step + "\", \"note\": \"" + lv.note + "\"}";
  }
  return json + "]}";
}

void BM_LoadTable(benchmark::State& state) {
  const std::string json = Table(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    game::LevelLoad load = game::LevelLoader::Parse(json, "levels.json", kRules);
    if (!load) state.SkipWithError("table rejected");
    benchmark::DoNotOptimize(load);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(json.size()));
}
BENCHMARK(BM_LoadTable)->Arg(60)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ParseOneLevel(benchmark::State& state) {
  const game::LvData lv = OneLevel();
  for (auto _ : state) {
    game::LevelError error;
    auto record = game::LevelRecord::Parse(lv, error);
    benchmark::DoNotOptimize(record);
  }
}
BENCHMARK(BM_ParseOneLevel)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
