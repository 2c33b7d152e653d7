// What the main menu costs, on the real scene headless: a world frame on the menu (the mode switch's fade
// and the rig, the island, the menu's canvas), the UI's layout and draw list of a menu frame, and the way
// into an endless game: the entry itself (the start lock's call: flags, a fresh board, the layout) and the
// whole way from the endless button to the first cube the player can shoot, whose game seconds are the
// counter `seconds`. A drawn frame adds the renderer's work (bench/render).
#include "bench/BenchGame.h"

#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "game/app/ModeManager.h"

#include <benchmark/benchmark.h>

namespace {

using bench::BenchGame;

void BM_MenuWorldFrame(benchmark::State& state) {
  BenchGame g(3);
  g.world->StepSeconds(1.0f);
  for (auto _ : state) g.world->Step();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MenuWorldFrame)->Unit(benchmark::kMicrosecond);

void BM_MenuUiFrame(benchmark::State& state) {
  BenchGame g(3);
  g.world->StepSeconds(1.0f);
  eng::UiSystem& ui = eng::UiSystem::Of(*g.world);
  eng::UiDrawList list;
  for (auto _ : state) {
    ui.Layout();
    list.Clear();
    ui.BuildDrawList(list);
  }
  state.counters["drawItems"] = static_cast<double>(list.items().size());
}
BENCHMARK(BM_MenuUiFrame)->Unit(benchmark::kMicrosecond);

// One iteration: the entry's call 0.18 s after the press, back to the menu untimed.
void BM_EnterEndless(benchmark::State& state) {
  BenchGame g(3);
  game::ModeManager& mode = *g.gm->modeManager;
  g.world->StepSeconds(1.0f);
  for (auto _ : state) {
    mode.OnClickStartNormal();
    state.PauseTiming();
    g.world->StepSeconds(1.0f);
    mode.OnBackMenu();
    g.world->StepSeconds(1.5f);
    state.ResumeTiming();
  }
}
// Each iteration also plays 2.5 s of game untimed: a fixed count keeps the run short.
BENCHMARK(BM_EnterEndless)->Unit(benchmark::kMicrosecond)->Iterations(60);

// One iteration: from the endless button's press on the menu to a cube ready on the launcher, frame by
// frame at 1/64 s; then back to the menu, untimed.
void BM_EndlessButtonToFirstShot(benchmark::State& state) {
  BenchGame g(3);
  game::ModeManager& mode = *g.gm->modeManager;
  g.world->StepSeconds(1.0f);
  double seconds = 0.0;
  for (auto _ : state) {
    const double start = g.world->clock().time;
    mode.NewStartBtn(1);
    while (!(g.gm->canShoot && g.gm->BoxNow) && g.world->clock().time - start < 5.0) g.world->Step();
    seconds = g.world->clock().time - start;
    state.PauseTiming();
    mode.OnBackMenu();
    g.world->StepSeconds(1.5f);
    state.ResumeTiming();
  }
  state.counters["seconds"] = seconds;
}
BENCHMARK(BM_EndlessButtonToFirstShot)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
