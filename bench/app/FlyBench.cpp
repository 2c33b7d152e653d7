// The award flight of 20 icons in the real scene, headless: "Start" is one ShowAwardEffect (20 items made
// from their template under the UIRoot canvas, each with its timeline), ended again with StopAll outside
// the timing; "Frame" is one frame of the whole world while the 20 icons are in the air (the flight is
// started again every 64 frames, before its first icon can land), against the same world's frame with
// none flying ("Idle"), so the flight's own share is the difference.
#include "bench/BenchGame.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/app/EffectManagerFly.h"
#include "game/core/GameManager.h"
#include "game/scene/GameScene.h"

#include <benchmark/benchmark.h>


namespace {

struct Game : bench::BenchGame {
  eng::GameObject* canvas = nullptr;
  game::EffectManagerFly* fly = nullptr;

  Game() : BenchGame(5) {
    game::GameScene::StartEndless(*gm);
    world->StepSeconds(1.0f);
    canvas = world->FindWithTag("UIRoot");
    fly = &game::EffectManagerFly::Instance(*world);
  }
  void Start() {
    fly->ShowAwardEffect({}, {200.0f, 600.0f, 0.0f}, {900.0f, 2200.0f, 0.0f}, canvas->transform(), "SkillPrefab/Bomb",
                         -1, 20);
  }
};

void BM_AwardFlightStart(benchmark::State& state) {
  Game g;
  for (auto _ : state) {
    g.Start();
    state.PauseTiming();
    g.fly->StopAll();
    g.world->Step();  // the items' memory goes at the end of a frame
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_AwardFlightStart)->Unit(benchmark::kMicrosecond);

void Frames(benchmark::State& state, bool flying) {
  Game g;
  int frame = 0;
  for (auto _ : state) {
    if (flying && frame % 64 == 0) {
      state.PauseTiming();
      g.fly->StopAll();
      g.Start();
      state.ResumeTiming();
    }
    g.world->Step();
    ++frame;
  }
  state.counters["flying"] = g.fly->flyingItems();
  state.SetItemsProcessed(state.iterations());
}
void BM_AwardFlightFrame(benchmark::State& state) { Frames(state, true); }
void BM_AwardFlightIdle(benchmark::State& state) { Frames(state, false); }
BENCHMARK(BM_AwardFlightFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AwardFlightIdle)->Unit(benchmark::kMicrosecond);

}  // namespace
