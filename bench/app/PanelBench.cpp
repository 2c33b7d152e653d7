// What the in-game UI's panels cost, on the real scene headless with a resting pile of 20 cubes: opening
// the pause panel (the call, then the layout and draw list of the frame that shows it, where it starts to
// fade in), the UI's layout and draw list of a frame in play, with the pause panel open, over the revive
// card and with the results open, and a whole world frame in play and with the results open. A drawn frame
// adds the UI's layout and draw list to the world's frame.
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "game/app/UIManager.h"
#include "game/core/GameManager.h"
#include "game/meta/Prefs.h"
#include "game/scene/GameScene.h"
#include "game/scene/SceneSettings.h"
#include "game/scene/TestPile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

game::SceneSettings Settings() {
  const char* dir = std::getenv("CUBESHOT_SOURCE_DIR");
  const std::string path =
      dir ? std::string(dir) + "/data/scene.json" : std::string(CUBESHOT_DEFAULT_DATA_DIR) + "/scene.json";
  std::string error;
  auto s = game::SceneSettings::LoadFile(path, error);
  return s ? *s : game::SceneSettings{};
}

enum class Screen { Play, Pause, ReviveCard, Results };

struct Game {
  std::unique_ptr<eng::SettingsStore> store = eng::SettingsStore::OpenMemory();
  std::unique_ptr<eng::World> world;
  game::GameManager* gm = nullptr;
  eng::UiDrawList list;

  explicit Game(Screen screen) {
    game::Prefs::Bind(store.get());
    world = std::make_unique<eng::World>(eng::WorldOptions{.seed = 3, .headless = true});
    gm = &game::GameScene::Build(*world, Settings());
    game::GameScene::StartEndless(*gm);
    world->StepSeconds(1.0f);
    game::TestPile::Place(*gm, 20);
    world->StepSeconds(2.0f);
    if (screen == Screen::Pause) gm->uIManager->ShowPause();
    if (screen == Screen::ReviveCard) gm->TestCard(1);
    if (screen == Screen::Results) {
      gm->ov = true;
      gm->RealOver();
    }
    world->StepSeconds(2.5f);  // the panel has faded in, the card is in, the results are open
    UiFrame();
  }
  ~Game() {
    world.reset();
    game::Prefs::Bind(nullptr);
  }
  // What a drawn frame adds for the UI: its layout and its draw list.
  std::size_t UiFrame() {
    eng::UiSystem& ui = eng::UiSystem::Of(*world);
    ui.Layout();
    list.Clear();
    ui.BuildDrawList(list);
    return list.items().size();
  }
};

void BM_OpenPausePanel(benchmark::State& state) {
  Game g(Screen::Play);
  game::UIManager& ui = *g.gm->uIManager;
  std::size_t items = 0;
  for (auto _ : state) {
    ui.ShowPause();
    items = g.UiFrame();
    state.PauseTiming();
    ui.OutClosePanel();
    g.UiFrame();
    state.ResumeTiming();
  }
  state.counters["drawItems"] = static_cast<double>(items);
}
BENCHMARK(BM_OpenPausePanel)->Unit(benchmark::kMicrosecond);

void UiFrame(benchmark::State& state, Screen screen) {
  Game g(screen);
  std::size_t items = 0;
  for (auto _ : state) {
    // A score that changes every frame, as in play.
    g.gm->currentSourceText->SetText(std::to_string(state.iterations()) + "<size=30>分</size>");
    items = g.UiFrame();
  }
  state.counters["drawItems"] = static_cast<double>(items);
}
void BM_UiFrameInPlay(benchmark::State& state) { UiFrame(state, Screen::Play); }
void BM_UiFramePauseOpen(benchmark::State& state) { UiFrame(state, Screen::Pause); }
void BM_UiFrameReviveCard(benchmark::State& state) { UiFrame(state, Screen::ReviveCard); }
void BM_UiFrameResultsOpen(benchmark::State& state) { UiFrame(state, Screen::Results); }
BENCHMARK(BM_UiFrameInPlay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiFramePauseOpen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiFrameReviveCard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiFrameResultsOpen)->Unit(benchmark::kMicrosecond);

void WorldFrame(benchmark::State& state, Screen screen) {
  Game g(screen);
  for (auto _ : state) g.world->Step();
  state.SetItemsProcessed(state.iterations());
}
void BM_WorldFrameInPlay(benchmark::State& state) { WorldFrame(state, Screen::Play); }
void BM_WorldFrameResultsOpen(benchmark::State& state) { WorldFrame(state, Screen::Results); }
BENCHMARK(BM_WorldFrameInPlay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldFrameResultsOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
