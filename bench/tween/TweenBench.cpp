// Cost of one frame of the tween engine with many tweens running, and of making and finishing tweens.
// The "allocs/frame" counter counts heap allocations during the advance (it should read 0 once warm).
#include "bench/AllocationCounter.h"
#include "engine/runtime/World.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr float kFrame = 1.0f / 64.0f;

void AdvanceFrames(benchmark::State& state, eng::World& world, eng::TweenSystem& sys) {
  for (int i = 0; i < 8; ++i) {  // warm up
    world.clock().BeginFrame(kFrame);
    sys.OnLateFrame(world);
  }
  const long before = bench::allocations.load();
  for (auto _ : state) {
    world.clock().BeginFrame(kFrame);
    sys.OnLateFrame(world);
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations()));
  state.counters["tweens"] = static_cast<double>(sys.ActiveCount());
}

// Transform tweens (scale pulses, moves, rotations), looping forever so that they all keep running.
void BM_TransformTweens(benchmark::State& state) {
  eng::World world;
  auto& sys = eng::TweenSystem::Of(world);
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    eng::Transform& t = world.CreateObject("cube").transform();
    switch (i % 3) {
      case 0: eng::tween::Scale(t, 1.2f, 0.5f).SetLoops(-1, eng::LoopType::Yoyo).SetEase(eng::Ease::InOutSine); break;
      case 1: eng::tween::Move(t, {1.0f, 2.0f, -30.0f}, 1.0f).SetLoops(-1).SetEase(eng::Ease::OutSine); break;
      default: eng::tween::LocalRotate(t, {0.0f, 90.0f, 0.0f}, 0.75f).SetLoops(-1, eng::LoopType::Yoyo); break;
    }
  }
  AdvanceFrames(state, world, sys);
}
BENCHMARK(BM_TransformTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Generic tweens through a getter and a setter (UI alphas, fills, colours).
void BM_GenericTweens(benchmark::State& state) {
  eng::World world;
  auto& sys = eng::TweenSystem::Of(world);
  const int n = static_cast<int>(state.range(0));
  std::vector<glm::vec4> colours(static_cast<std::size_t>(n), glm::vec4(1.0f));
  eng::GameObject& owner = world.CreateObject("canvas");
  for (int i = 0; i < n; ++i) {
    glm::vec4* c = &colours[static_cast<std::size_t>(i)];
    eng::tween::To<glm::vec4>(owner, [c] { return *c; }, [c](glm::vec4 v) { *c = v; }, glm::vec4(0.2f, 0.4f, 0.6f, 0.0f), 0.8f)
        .SetLoops(-1, eng::LoopType::Yoyo)
        .SetRealTime();
  }
  AdvanceFrames(state, world, sys);
}
BENCHMARK(BM_GenericTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Sequences of three steps each (a pop), looping.
void BM_Sequences(benchmark::State& state) {
  eng::World world;
  auto& sys = eng::TweenSystem::Of(world);
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    eng::Transform& t = world.CreateObject("part").transform();
    eng::tween::NewSequence(world)
        .Insert(0.0f, eng::tween::Scale(t, 1.15f, 0.3f).SetEase(eng::Ease::OutSine))
        .Insert(0.3f, eng::tween::Scale(t, 0.9f, 0.15f).SetEase(eng::Ease::OutSine))
        .Insert(0.45f, eng::tween::Scale(t, 1.0f, 0.1f).SetEase(eng::Ease::OutSine))
        .SetLoops(-1);
  }
  AdvanceFrames(state, world, sys);
}
BENCHMARK(BM_Sequences)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Churn: every frame 100 short tweens are made and as many finish (cubes popping in and merging away).
void BM_CreateAndFinish(benchmark::State& state) {
  eng::World world;
  auto& sys = eng::TweenSystem::Of(world);
  std::vector<eng::Transform*> cubes;
  for (int i = 0; i < 1000; ++i) cubes.push_back(&world.CreateObject("cube").transform());
  std::size_t next = 0;
  for (auto _ : state) {
    world.clock().BeginFrame(kFrame);
    for (int i = 0; i < 100; ++i) {
      eng::tween::Scale(*cubes[next], 2.0f, 0.15f).SetEase(eng::Ease::OutSine);
      next = (next + 1) % cubes.size();
    }
    sys.OnLateFrame(world);
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_CreateAndFinish)->Unit(benchmark::kMicrosecond);

}  // namespace
