/*
 * Builds the worlds the render benchmarks draw and times whole game frames, all on one GL setup
 * kept for the program's life. Callers test the shared renderer first, because BuildLane
 * dereferences it unchecked. BuildLane only fills a world that its caller then draws, while
 * RunSceneFrames does the whole run: resize the picture, bind a temporary store, build, warm up,
 * step. The picture size and the store binding outlast a run, so it puts both back at the end.
 */
#include "bench/render/BenchScene.h"

#include "engine/render/GraphicsContext.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/runtime/World.h"
#include "engine/store/SettingsStore.h"
#include "game/app/AudioManager.h"
#include "game/content/ContentLibrary.h"
#include "game/core/GameManager.h"
#include "game/meta/Prefs.h"
#include "game/scene/GameScene.h"
#include "game/scene/LaneLook.h"
#include "game/scene/SceneVisuals.h"

#include <GLES3/gl3.h>

namespace bench {

Gpu& Gpu::Shared() {
  // The lambda runs once, so a failed setup is kept too: later calls get the same null renderer
  // and error text.
  static Gpu gpu = [] {
    Gpu g;
    std::string error;
    const std::string file = game::SceneSettings::DefaultFile(CUBESHOT_DEFAULT_DATA_DIR);
    const auto settings = game::SceneSettings::LoadFile(file, error);
    if (!settings) {
      g.error = error;
      return g;
    }
    g.settings = *settings;
    eng::ContextOptions options;
    options.offscreen = true;
    options.width = 540;
    options.height = 1170;
    g.context = eng::GraphicsContext::Create(options, &g.error);
    eng::RendererOptions renderer;
    renderer.logicalWidth = g.settings.screenWidth;
    if (g.context) g.renderer = eng::Renderer::Create(*g.context, renderer, &g.error);
    if (!g.renderer) return g;
    try {
      g.content = std::make_unique<game::ContentLibrary>();
    } catch (const std::exception& e) {
      g.error = e.what();
      // Dropping the renderer lets callers test that one pointer: when it is set, the content is
      // there as well.
      g.renderer.reset();
    }
    return g;
  }();
  return gpu;
}

void BuildLane(eng::World& world, Gpu& gpu, int cubes, int skins, eng::CubeQuality quality) {
  world.AddSystem<game::SceneVisuals>(world, *gpu.renderer, *gpu.content, gpu.settings);
  game::LaneLook::MakeCamera(world, gpu.settings, gpu.renderer->ScreenSizeFor(gpu.context->DrawableSize()), {});
  const auto& allSkins = game::ContentLibrary::Skins();
  auto mesh = eng::MeshFactory::RoundedCube(quality);
  for (int i = 0; i < cubes; ++i) {
    eng::GameObject& o = world.CreateObject("cube");
    auto& mr = o.AddComponent<eng::MeshRenderer>(mesh, std::make_shared<eng::Material>());
    const int value = 2 << (i % 11);
    // Skins change every 11 cubes, so `skins` must be at least 1. With 6 skins, cube 75 has value
    // 2 << 9 = 1024 and skin 6 % 6 = 0.
    const std::size_t skin = static_cast<std::size_t>(i / 11 % skins) % allSkins.size();
    mr.material().texture = gpu.renderer->Textures().Get(allSkins[skin].prefix + std::to_string(value));
    game::LaneLook::CubeMaterial(gpu.settings, mr.material());
    const float size = 1.8f + 0.3f * static_cast<float>(i % 11);
    const float x = -8.0f + static_cast<float>(i % 8) * 2.3f;
    const float z = -18.0f - static_cast<float>((i / 8) % 8) * 3.4f;
    // Layers hold 64 cubes, 8 by 8. Cube 75 has size 4.5 and lies in layer 1, so y = 2.25 + 3 =
    // 5.25.
    o.transform().SetPosition({x, size * 0.5f + static_cast<float>(i / 64) * 3.0f, z});
    o.transform().SetEulerAngles({0, static_cast<float>(i * 37 % 90), 0});
    o.transform().SetLocalScale(size);
  }
}

void RunSceneFrames(benchmark::State& state, glm::ivec2 picture, const SceneStart& start,
                    const std::function<void(game::GameManager&)>& each) {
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
    // The inner block destroys the world while the store is still bound and alive.
    eng::World world(eng::WorldOptions{1, false});
    eng::Screen::SetSize(gpu.renderer->ScreenSizeFor(picture));
    game::GameManager& gm = game::GameScene::Build(world, gpu.settings);
    world.AddSystem<game::SceneVisuals>(world, *gpu.renderer, *gpu.content, gpu.settings);
    start(world, gm);
    world.AddSystem<eng::RenderSystem>(*gpu.renderer);
    world.StepFrames(2);  // warm: faces painted and uploaded, glyphs rasterised
    // Finishes the warm-up's GL work, so the first timed iteration isn't charged for it.
    glFinish();
    for (auto _ : state) {
      if (each) each(gm);
      world.Step();
      glFinish();
    }
    state.counters["draw_calls"] = gpu.renderer->Stats().drawCalls;
  }
  game::Prefs::Bind(nullptr);
  // Benchmarks that set no size of their own draw at whatever size is left here.
  gpu.context->SetOffscreenSize(540, 1170);
}

}  // namespace bench
