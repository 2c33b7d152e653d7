// A drawn frame of the main menu, offscreen at the game's 540 x 1170 window (llvmpipe where there is no
// GPU): the menu's camera over the whole island and its lane, the menu's canvas over it. Beside it the
// game's frame in an endless game just started, for comparison; the `_Submit` variants draw into a 16 x 32
// picture, what the CPU spends walking, laying out and submitting.
#include "bench/render/BenchScene.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/runtime/World.h"
#include "engine/store/SettingsStore.h"
#include "game/app/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/meta/Prefs.h"
#include "game/scene/GameScene.h"
#include "game/scene/SceneVisuals.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

namespace {

using bench::Gpu;

// range(0): 0 the menu, 1 an endless game.
void RunFrame(benchmark::State& state, glm::ivec2 picture) {
  Gpu& gpu = Gpu::Shared();
  if (!gpu.renderer) {
    state.SkipWithError(("no GLES 3 context: " + gpu.error).c_str());
    return;
  }
  gpu.context->SetOffscreenSize(picture.x, picture.y);
  game::AudioManager::silentOutput = true;
  auto store = eng::SettingsStore::OpenMemory();
  game::Prefs::Bind(store.get());
  {
    eng::World world(eng::WorldOptions{1, false});
    eng::Screen::SetSize(gpu.renderer->ScreenSizeFor(picture));
    game::GameManager& gm = game::GameScene::Build(world, gpu.settings);
    world.AddSystem<game::SceneVisuals>(world, *gpu.renderer, *gpu.content, gpu.settings);
    if (state.range(0) == 1) game::GameScene::StartEndless(gm);
    world.StepSeconds(1.0f);
    world.AddSystem<eng::RenderSystem>(*gpu.renderer);
    world.StepFrames(2);  // warm: pictures painted and uploaded, glyphs rasterised
    glFinish();
    for (auto _ : state) {
      world.Step();
      glFinish();
    }
    state.counters["draw_calls"] = gpu.renderer->Stats().drawCalls;
  }
  game::Prefs::Bind(nullptr);
  gpu.context->SetOffscreenSize(540, 1170);
}

void BM_MenuFrame(benchmark::State& state) { RunFrame(state, {540, 1170}); }
BENCHMARK(BM_MenuFrame)->Arg(0)->Arg(1)->ArgName("game")->Unit(benchmark::kMillisecond);

void BM_MenuFrame_Submit(benchmark::State& state) { RunFrame(state, {16, 32}); }
BENCHMARK(BM_MenuFrame_Submit)->Arg(0)->Arg(1)->ArgName("game")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
