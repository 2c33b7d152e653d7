// Headless frame cost of the projectile mode's volley: the real scene, physics and rules.
//
// "InFlight" keeps 50 volley cubes in the air: every 48 frames (0.75 s, before the first of them lands)
// the lane is cleared and 50 volley cubes are loaded and fired at once, each from its own place of a
// 10 x 5 grid over the launcher end, so each measured frame carries 50 cubes in flight up the lane (a real
// volley has 15 to 20 in the air at a time). "Whole" runs the real
// volley from its start to the player's first cube (about 7.4 s of frames), one volley per iteration, and
// gives its mean frame in the "frame_us" counter.
#include "bench/BenchGame.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/core/GameManager.h"
#include "game/core/WaterMode.h"
#include "game/scene/GameScene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

struct Game : bench::BenchGame {
  game::WaterMode* volley = world->Find("WaterMode")->GetComponent<game::WaterMode>();

  Game() : BenchGame(5) {}
  int InFlight() const {
    int n = 0;
    for (const eng::Transform* t : gm->shootPool->transform().children()) {
      n += !t->gameObject().destroyed() && t->position().y > 2.5f ? 1 : 0;
    }
    return n;
  }
};

void BM_VolleyInFlight(benchmark::State& state) {
  Game g;
  game::GameScene::StartWater(*g.gm);
  g.world->StepSeconds(0.6f);  // the warm-up is over: the volley's part holds the launcher
  g.gm->StopRoutine(g.gm->volleyRoutine);
  g.volley->StopAllRoutines();
  g.gm->startwater = true;
  int frame = 0;
  double inFlight = 0.0;
  for (auto _ : state) {
    if (frame % 48 == 0) {
      state.PauseTiming();
      g.gm->ClearSceneWhenBackToMenu();
      g.world->Step();
      for (int i = 0; i < 50; ++i) {
        g.gm->LoadRandomBox(true);
        g.gm->BoxNow->transform().SetPosition(
            {-9.0f + 2.0f * static_cast<float>(i % 10), 3.0f + 2.5f * static_cast<float>(i / 10), -7.0f});
        g.gm->ReleaseToShoot(true);
      }
      g.world->Step();
      state.ResumeTiming();
    }
    g.world->Step();
    if (frame % 48 == 24) inFlight += g.InFlight();
    ++frame;
  }
  state.counters["inFlight"] = inFlight / std::max(1, frame / 48);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VolleyInFlight)->Unit(benchmark::kMicrosecond);

void BM_VolleyWhole(benchmark::State& state) {
  double frames = 0.0, seconds = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    auto g = std::make_unique<Game>();
    game::GameScene::StartWater(*g->gm);
    state.ResumeTiming();
    const auto begin = std::chrono::steady_clock::now();
    int n = 0;
    while (g->volley->phase() != game::WaterMode::Phase::Play && n < 2000) {
      g->world->Step();
      ++n;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    frames += n;
    state.PauseTiming();
    g.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames / static_cast<double>(state.iterations());
  state.counters["frame_us"] = seconds * 1e6 / frames;
}
BENCHMARK(BM_VolleyWhole)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
