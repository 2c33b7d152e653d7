// A drawn frame of the main menu, offscreen at the game's 540 x 1170 window (llvmpipe where there is no
// GPU): the menu's camera over the whole island and its lane, the menu's canvas over it. Beside it the
// game's frame in an endless game just started, for comparison; the `_Submit` variants draw into a 16 x 32
// picture, what the CPU spends walking, laying out and submitting.
#include "bench/render/BenchScene.h"
#include "engine/runtime/World.h"
#include "game/scene/GameScene.h"

#include <benchmark/benchmark.h>

namespace {

// range(0): 0 the menu, 1 an endless game.
void RunFrame(benchmark::State& state, glm::ivec2 picture) {
  bench::RunSceneFrames(state, picture, [&state](eng::World& world, game::GameManager& gm) {
    if (state.range(0) == 1) game::GameScene::StartEndless(gm);
    world.StepSeconds(1.0f);
  });
}

void BM_MenuFrame(benchmark::State& state) { RunFrame(state, {540, 1170}); }
BENCHMARK(BM_MenuFrame)->Arg(0)->Arg(1)->ArgName("game")->Unit(benchmark::kMillisecond);

void BM_MenuFrame_Submit(benchmark::State& state) { RunFrame(state, {16, 32}); }
BENCHMARK(BM_MenuFrame_Submit)->Arg(0)->Arg(1)->ArgName("game")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
