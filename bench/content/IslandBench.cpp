// Cost of the islands: their plans (made once per process, at the first scene load), their meshes (made
// once per process, at the first drawn frame), their objects (made at every scene load, headless too),
// and a drawn frame of the game with the islands and with the bare lane (offscreen, 540 × 1170, Mesa's
// CPU rasteriser: read the milliseconds as an upper bound of a phone GPU's, the draw calls as they are).
//   BM_IslandLayout/n, BM_IslandLayoutAll     the plan of scene n, of all seven
//   BM_IslandMeshes/n, BM_IslandMeshesAll     the merged meshes of scene n (ground and every part), of all
//   BM_IslandRow                              the row's objects under maps_Parent, plans made
//   BM_FirstFrame/islands:0|1                 scene load and first drawn frame; first_ms: the first run (the
//                                             bare lane warms everything else, so the islands run cold; the
//                                             bare lane runs again warm)
//   BM_PlayFrame/islands:0|1                  a play frame with 200 cubes on the lane
//   BM_MenuFrame/islands:0|1                  a frame of the menu, before any game
//   BM_ScreenFrame/screen:0|1|2               a frame with the scene screen open (browsing), the shop open
//                                             (the preview turning), the wheel turning
#include <benchmark/benchmark.h>
#include <GLES3/gl3.h>

#include <chrono>
#include <functional>

#include "bench/render/BenchScene.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/store/SettingsStore.h"
#include "game/app/AudioManager.h"
#include "game/content/ContentLibrary.h"
#include "game/content/island/IslandMesh.h"
#include "game/content/island/Islands.h"
#include "game/core/GameManager.h"
#include "game/meta/LuckyRoll.h"
#include "game/meta/MapManager.h"
#include "game/meta/ShopManager.h"
#include "game/meta/Prefs.h"
#include "game/scene/GameScene.h"
#include "game/scene/IslandRow.h"
#include "game/scene/SceneVisuals.h"
#include "game/scene/TestPile.h"

namespace {

using bench::Gpu;

void BM_IslandLayout(benchmark::State& state) {
  const int scene = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(game::Islands::Make(scene));
  const game::IslandLayout& l = game::Islands::Layout(scene);
  std::size_t pieces = l.ground.size();
  for (const game::IslandPart& p : l.parts) pieces += p.pieces.size();
  state.counters["pieces"] = static_cast<double>(pieces);
  state.counters["parts"] = static_cast<double>(l.parts.size());
  state.SetLabel(l.theme);
}
BENCHMARK(BM_IslandLayout)->DenseRange(1, game::Islands::kCount)->Unit(benchmark::kMillisecond);

void BM_IslandLayoutAll(benchmark::State& state) {
  for (auto _ : state)
    for (int n = 1; n <= game::Islands::kCount; ++n) benchmark::DoNotOptimize(game::Islands::Make(n));
}
BENCHMARK(BM_IslandLayoutAll)->Unit(benchmark::kMillisecond);

std::size_t BuildMeshes(int scene) {
  const game::IslandLayout& l = game::Islands::Layout(scene);
  std::size_t triangles = game::IslandMesh::Build(l.ground, "ground")->TriangleCount();
  for (const game::IslandPart& p : l.parts) triangles += game::IslandMesh::Build(p.pieces, p.name)->TriangleCount();
  return triangles;
}

void BM_IslandMeshes(benchmark::State& state) {
  const int scene = static_cast<int>(state.range(0));
  std::size_t triangles = 0;
  for (auto _ : state) benchmark::DoNotOptimize(triangles = BuildMeshes(scene));
  state.counters["triangles"] = static_cast<double>(triangles);
  state.SetLabel(game::Islands::Layout(scene).theme);
}
BENCHMARK(BM_IslandMeshes)->DenseRange(1, game::Islands::kCount)->Unit(benchmark::kMillisecond);

void BM_IslandMeshesAll(benchmark::State& state) {
  std::size_t triangles = 0;
  for (auto _ : state) {
    triangles = 0;
    for (int n = 1; n <= game::Islands::kCount; ++n) triangles += BuildMeshes(n);
  }
  state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_IslandMeshesAll)->Unit(benchmark::kMillisecond);

void BM_IslandRow(benchmark::State& state) {
  for (int n = 1; n <= game::Islands::kCount; ++n) game::Islands::Layout(n);
  std::size_t objects = 0;
  for (auto _ : state) {
    eng::World world;
    game::IslandRow::Build(world, game::Islands::kCount);
    objects = world.ObjectCount();
  }
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_IslandRow)->Unit(benchmark::kMillisecond);

// The game's scene, drawn: with `islands` off, the row is taken away before the first frame (the bare lane).
struct DrawnGame {
  std::unique_ptr<eng::SettingsStore> store = eng::SettingsStore::OpenMemory();
  std::unique_ptr<eng::World> world;
  game::GameManager* gm = nullptr;

  DrawnGame(Gpu& gpu, bool islands) {
    game::AudioManager::silentOutput = true;
    store->SetInt("unlockMap0", 1);
    store->SetInt("buildMap0", 0);
    store->SetInt("unlockMap3", 1);
    store->SetInt("currentMap", 4);
    store->SetInt("buildMap3", 40000);  // scene 4 two thirds built: colour and grey parts both on show
    game::Prefs::Bind(store.get());
    world = std::make_unique<eng::World>(eng::WorldOptions{1, false});
    eng::Screen::SetSize(gpu.renderer->ScreenSizeFor({540, 1170}));
    gm = &game::GameScene::Build(*world, gpu.settings);
    if (!islands) {
      if (auto* map = gm->mapManager.Get()->GetComponent<game::MapManager>(); map && map->maps_Parent.Get())
        world->Destroy(map->maps_Parent.Get());
    }
    world->AddSystem<game::SceneVisuals>(*world, *gpu.renderer, *gpu.content, gpu.settings);
    world->AddSystem<eng::RenderSystem>(*gpu.renderer);
  }
  ~DrawnGame() {
    world.reset();
    game::Prefs::Bind(nullptr);
  }
};

// The shared offscreen context at 540 × 1170, or null with the benchmark skipped.
Gpu* Ready(benchmark::State& state) {
  Gpu& gpu = Gpu::Shared();
  if (!gpu.renderer) {
    state.SkipWithError(("no GLES 3 context: " + gpu.error).c_str());
    return nullptr;
  }
  gpu.context->SetOffscreenSize(540, 1170);
  return &gpu;
}

// Manual time: the scene load and the first drawn frame. The first run with islands makes their meshes
// (once per process); later runs find them made.
void BM_FirstFrame(benchmark::State& state) {
  Gpu* ready = Ready(state);
  if (!ready) return;
  Gpu& gpu = *ready;
  double first = -1.0, load = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    DrawnGame game(gpu, state.range(0) != 0);
    const auto built = std::chrono::steady_clock::now();
    game.world->Step();
    glFinish();
    const auto end = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(end - start).count();
    if (first < 0.0) first = seconds;
    load += std::chrono::duration<double>(built - start).count();
    state.SetIterationTime(seconds);
    state.counters["draw_calls"] = gpu.renderer->Stats().drawCalls;
  }
  state.counters["first_ms"] = first * 1000.0;
  state.counters["load_ms"] = load * 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FirstFrame)->Arg(0)->Arg(1)->Arg(0)->ArgName("islands")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_PlayFrame(benchmark::State& state) {
  Gpu* ready = Ready(state);
  if (!ready) return;
  Gpu& gpu = *ready;
  DrawnGame game(gpu, state.range(0) != 0);
  game::GameScene::StartEndless(*game.gm);
  game.world->StepSeconds(1.0f);
  game::TestPile::Place(*game.gm, 200);
  game.world->StepFrames(2);
  glFinish();
  for (auto _ : state) {
    game.world->Step();
    glFinish();
  }
  state.counters["draw_calls"] = gpu.renderer->Stats().drawCalls;
  state.counters["triangles"] = gpu.renderer->Stats().triangles;
}
BENCHMARK(BM_PlayFrame)->Arg(0)->Arg(1)->ArgName("islands")->Unit(benchmark::kMillisecond);

void Measure(benchmark::State& state, DrawnGame& game, const std::function<void()>& everyFrame = {}) {
  Gpu& gpu = Gpu::Shared();
  for (auto _ : state) {
    if (everyFrame) everyFrame();
    game.world->Step();
    glFinish();
  }
  state.counters["draw_calls"] = gpu.renderer->Stats().drawCalls;
  state.counters["triangles"] = gpu.renderer->Stats().triangles;
}

void BM_MenuFrame(benchmark::State& state) {
  Gpu* ready = Ready(state);
  if (!ready) return;
  DrawnGame game(*ready, state.range(0) != 0);
  game.world->StepSeconds(1.0f);
  glFinish();
  Measure(state, game);
}
BENCHMARK(BM_MenuFrame)->Arg(0)->Arg(1)->ArgName("islands")->Unit(benchmark::kMillisecond);

// The screens over the menu, each kept busy: the scene screen browses, the shop's preview turns, the wheel
// spins (a spin bought whenever the last one has ended).
void BM_ScreenFrame(benchmark::State& state) {
  Gpu* ready = Ready(state);
  if (!ready) return;
  DrawnGame game(*ready, true);
  game::MapManager& map = *game.gm->mapManager.Get()->GetComponent<game::MapManager>();
  game::ShopManager& shop = *game.gm->shopManager.Get();
  game::LuckyRoll& wheel = *game::LuckyRoll::instance;
  std::function<void()> busy;
  switch (state.range(0)) {
    case 0:
      map.OnGetInMapPanel();
      busy = [&map] {
        if (!map.dooo) map.Click_Nextmap();
      };
      break;
    case 1:
      shop.OnGetInShop();
      busy = [&shop, turn = 0.0f]() mutable {
        turn += 2.0f;
        if (eng::GameObject* m = shop.previewModel.Get()) m->transform().SetLocalEulerAngles({20.0f, turn, 0.0f});
      };
      break;
    default:
      wheel.OnClickLuckyRoll();
      busy = [&wheel] {
        if (!wheel.busy()) wheel.AdBackRot();
      };
      break;
  }
  game.world->StepSeconds(1.5f);
  glFinish();
  Measure(state, game, busy);
  state.SetLabel(state.range(0) == 0 ? "scenes" : state.range(0) == 1 ? "shop" : "wheel");
}
BENCHMARK(BM_ScreenFrame)->DenseRange(0, 2)->ArgName("screen")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
