// Cost of drawing the play scene offscreen (Mesa llvmpipe on CI machines, so these are CPU-rasteriser
// figures; a phone GPU is far faster at filling pixels but not at submitting draw calls, which is what
// the draw-call counter shows), and of putting new glyphs into the atlas.
#include <benchmark/benchmark.h>
#include <GLES3/gl3.h>

#include <memory>
#include <string>

#include "bench/render/BenchScene.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh3D.h"
#include "engine/runtime/World.h"

namespace {

using bench::Gpu;

// The game's lane with N cubes of 11 values (each value its own face texture), and the shot counter lying
// on the lane as a 3D text.
void BuildLane(eng::World& world, Gpu& gpu, int cubes, eng::CubeQuality quality) {
  bench::BuildLane(world, gpu, cubes, 1, quality);
  auto& text = world.CreateObject("shootCountText").AddComponent<eng::TextMesh3D>();
  text.text = "已发射12次";
  text.transform().SetPosition({0, 0.05f, -11});
  text.transform().SetEulerAngles({90, 180, 0});
}

void BM_RenderLane(benchmark::State& state) {
  Gpu& gpu = Gpu::Shared();
  if (!gpu.renderer) {
    state.SkipWithError(("no GLES 3 context: " + gpu.error).c_str());
    return;
  }
  const int cubes = static_cast<int>(state.range(0));
  const auto quality = static_cast<eng::CubeQuality>(state.range(1));
  eng::World world(eng::WorldOptions{1, false});
  BuildLane(world, gpu, cubes, quality);
  gpu.renderer->DrawWorld(world);  // warm: uploads textures and meshes
  glFinish();
  for (auto _ : state) {
    gpu.renderer->DrawWorld(world);
    glFinish();  // count the rasteriser's work, not just the submission
  }
  const eng::FrameStats& stats = gpu.renderer->Stats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["triangles"] = stats.triangles;
  state.counters["instances"] = stats.instances;
}
BENCHMARK(BM_RenderLane)
    ->ArgsProduct({{50, 200}, {static_cast<int>(eng::CubeQuality::Low), static_cast<int>(eng::CubeQuality::High)}})
    ->ArgNames({"cubes", "quality"})
    ->Unit(benchmark::kMillisecond);

// CPU-side frame preparation only (scene walk, sorting, instance data, no waiting for the pixels).
void BM_SubmitLane(benchmark::State& state) {
  Gpu& gpu = Gpu::Shared();
  if (!gpu.renderer) {
    state.SkipWithError(("no GLES 3 context: " + gpu.error).c_str());
    return;
  }
  eng::World world(eng::WorldOptions{1, false});
  BuildLane(world, gpu, static_cast<int>(state.range(0)), eng::CubeQuality::High);
  eng::GraphicsContext& ctx = *gpu.context;
  ctx.SetOffscreenSize(16, 32);  // almost no pixels to fill
  gpu.renderer->DrawWorld(world);
  glFinish();
  for (auto _ : state) {
    gpu.renderer->DrawWorld(world);
    glFinish();
  }
  ctx.SetOffscreenSize(540, 1170);
  state.counters["draw_calls"] = gpu.renderer->Stats().drawCalls;
}
BENCHMARK(BM_SubmitLane)->Arg(50)->Arg(200)->ArgName("cubes")->Unit(benchmark::kMicrosecond);

// A glyph's first use: outline → coverage → distance field → atlas.
void BM_GlyphFirstUse(benchmark::State& state) {
  std::string error;
  auto atlas = eng::GlyphAtlas::Open(eng::FontSettings{}, &error);
  if (!atlas) {
    state.SkipWithError(error.c_str());
    return;
  }
  char32_t next = 0x4E00;
  for (auto _ : state) {
    if (next >= 0x4E00 + 4000) {
      state.PauseTiming();
      atlas = eng::GlyphAtlas::Open(eng::FontSettings{}, &error);
      next = 0x4E00;
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(atlas->Glyph(next++));
  }
}
BENCHMARK(BM_GlyphFirstUse)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
