// Cost of drawing the play scene offscreen (Mesa llvmpipe on CI machines, so these are CPU-rasteriser
// figures; a phone GPU is far faster at filling pixels but not at submitting draw calls, which is what
// the draw-call counter shows), and of putting new glyphs into the atlas.
#include <benchmark/benchmark.h>
#include <GLES3/gl3.h>

#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh3D.h"
#include "engine/runtime/World.h"

namespace {

struct Gpu {
  std::unique_ptr<eng::GraphicsContext> context;
  std::unique_ptr<eng::Renderer> renderer;
  std::string error;
};

Gpu& SharedGpu() {
  static Gpu gpu = [] {
    Gpu g;
    eng::ContextOptions options;
    options.offscreen = true;
    options.width = 540;
    options.height = 1170;
    g.context = eng::GraphicsContext::Create(options, &g.error);
    if (g.context) g.renderer = eng::Renderer::Create(*g.context, eng::RendererOptions{}, &g.error);
    return g;
  }();
  return gpu;
}

// A lane like the game's: floor, two walls, a camera at 39.9 looking down the lane, N cubes of 11 values
// (each value its own face texture), each with its own material, as the game makes them.
void BuildLane(eng::World& world, int cubes, eng::CubeQuality quality) {
  eng::GameObject& camObj = world.CreateObject("Main Camera");
  auto& cam = camObj.AddComponent<eng::Camera>();
  cam.orthographicSize = 25.0f;
  cam.farClipPlane = 200.0f;
  camObj.transform().SetPosition({0, 39.9f, 6});
  camObj.transform().SetEulerAngles({52, 180, 0});
  auto& floor = world.CreateObject("Ground").AddComponent<eng::MeshRenderer>(
      eng::MeshFactory::Plane({40, 80}), std::make_shared<eng::Material>());
  floor.castShadows = false;
  floor.transform().SetPosition({0, 0, -25});
  auto wall = eng::MeshFactory::RoundedCube(1.0f, 0.3f, 3);
  for (float side : {-1.0f, 1.0f}) {
    auto& w = world.CreateObject("Wall").AddComponent<eng::MeshRenderer>(wall, std::make_shared<eng::Material>());
    w.transform().SetPosition({side * 10.6f, 0.6f, -22});
    w.transform().SetLocalScale({1.2f, 1.2f, 60});
  }
  std::vector<eng::TexturePtr> faces;
  for (int v = 0; v < 11; ++v) {
    eng::Image img(256, 256);
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
      img.rgba[i] = static_cast<std::uint8_t>(40 + v * 20);
      img.rgba[i + 1] = 120;
      img.rgba[i + 2] = static_cast<std::uint8_t>(255 - v * 20);
      img.rgba[i + 3] = 255;
    }
    faces.push_back(std::make_shared<eng::Texture>(img));
  }
  auto mesh = eng::MeshFactory::RoundedCube(quality);
  for (int i = 0; i < cubes; ++i) {
    eng::GameObject& o = world.CreateObject("cube");
    auto& mr = o.AddComponent<eng::MeshRenderer>(mesh, std::make_shared<eng::Material>());
    mr.material().texture = faces[static_cast<std::size_t>(i % 11)];
    const float size = 1.8f + 0.45f * static_cast<float>(i % 6);
    o.transform().SetPosition({-8.0f + static_cast<float>(i % 8) * 2.3f, size * 0.5f + static_cast<float>(i / 64) * 3.0f,
                               -18.0f - static_cast<float>((i / 8) % 8) * 3.4f});
    o.transform().SetEulerAngles({0, static_cast<float>(i * 37 % 90), 0});
    o.transform().SetLocalScale(size);
  }
  auto& text = world.CreateObject("shootCountText").AddComponent<eng::TextMesh3D>();
  text.text = "已发射12次";
  text.transform().SetPosition({0, 0.05f, -11});
  text.transform().SetEulerAngles({90, 180, 0});
}

void BM_RenderLane(benchmark::State& state) {
  Gpu& gpu = SharedGpu();
  if (!gpu.renderer) {
    state.SkipWithError(("no GLES 3 context: " + gpu.error).c_str());
    return;
  }
  const int cubes = static_cast<int>(state.range(0));
  const auto quality = static_cast<eng::CubeQuality>(state.range(1));
  eng::World world(eng::WorldOptions{1, false});
  BuildLane(world, cubes, quality);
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
  Gpu& gpu = SharedGpu();
  if (!gpu.renderer) {
    state.SkipWithError(("no GLES 3 context: " + gpu.error).c_str());
    return;
  }
  eng::World world(eng::WorldOptions{1, false});
  BuildLane(world, static_cast<int>(state.range(0)), eng::CubeQuality::High);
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
