// Frame cost of the two props that take many cubes at once, headless, in a resting pile of 120 cubes (two
// layers of 60 beyond the red line): a bomb shot from the launcher into the pile, from its explosion until
// the blast is over (the range's 0.25 s and the 0.1 s shrink of what it took), and a clear card's sweep,
// from the press until the last small cube is gone. Each iteration is one such episode in a fresh game; its time
// is the sum of its frames, and the counters give the frames' median and largest cost (ms) against the
// 15.6 ms of a 64 Hz frame.
//
// The pile settles with the merge cooldown held on (as the session benchmark holds it: stacked equal cubes
// would merge); it is let go at the shot or the press, so what the pile does meanwhile (a merge, cubes
// falling into the hole) is part of the frames measured.
#include "bench/BenchGame.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/core/GameManager.h"
#include "game/meta/Keys.h"
#include "game/meta/Prefs.h"
#include "game/props/CellBomb.h"
#include "game/props/ClearCard.h"
#include "game/scene/GameScene.h"
#include "game/scene/TestPile.h"

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr int kPile = 120;

struct Pile : bench::BenchGame {
  Pile() : BenchGame(5) {
    spdlog::set_level(spdlog::level::warn);
    game::GameScene::StartEndless(*gm);
    world->StepSeconds(1.0f);
    game::TestPile::Place(*gm, kPile);
    for (int f = 0; f < 256; ++f) {
      gm->iscold = true;
      world->Step();
    }
  }
  int CubesInPlay() const { return static_cast<int>(gm->shootPool->transform().childCount()); }
};

// Steps frames until `done`, adding the cost of each (ms) to `costs`; the episode's total in seconds.
template <class Until>
double Measure(Pile& p, std::vector<double>& costs, Until done) {
  double total = 0.0;
  for (int f = 0; f < 2000 && !done(); ++f) {
    const auto t0 = std::chrono::steady_clock::now();
    p.world->Step();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    costs.push_back(s * 1e3);
    total += s;
  }
  return total;
}

void Report(benchmark::State& state, std::vector<double> costs, int taken) {
  if (costs.empty()) return;
  std::sort(costs.begin(), costs.end());
  state.counters["p50_ms"] = costs[costs.size() / 2];
  state.counters["max_ms"] = costs.back();
  state.counters["frames"] = static_cast<double>(costs.size()) / static_cast<double>(state.iterations());
  state.counters["fewerCubes"] = static_cast<double>(taken) / static_cast<double>(state.iterations());
}

void BM_BombBlastInPile(benchmark::State& state) {
  std::vector<double> costs;
  int taken = 0, byContact = 0;
  for (auto _ : state) {
    Pile p;
    game::Prefs::SetInt(game::keys::bomb, 1);
    p.gm->ChangeBoxToBomb();
    p.world->StepSeconds(1.0f);  // the bomb grows on the launcher; the prop cool-down ends
    const int before = p.CubesInPlay();
    const eng::ObjectRef bomb = p.gm->BombNow.Get() ? p.gm->BombNow->ref() : eng::ObjectRef{};
    p.gm->LinkReleaseToShoot();
    // The flight is a plain frame; the pile's merges (each a cooldown, in which a bomb does not react) may
    // hold the bomb until its fuse.
    auto* b = bomb.Get() ? bomb->GetComponent<game::CellBomb>() : nullptr;
    for (int f = 0; f < 400 && b && !b->exploded(); ++f) p.world->Step();
    byContact += b && b->locked ? 1 : 0;
    double gone = -1.0;
    const double total = Measure(p, costs, [&] {
      if (gone < 0.0 && !bomb.Get()) gone = p.world->clock().time;
      return gone >= 0.0 && p.world->clock().time - gone > 0.15;
    });
    state.SetIterationTime(total);
    taken += before - p.CubesInPlay();
  }
  Report(state, std::move(costs), taken);
  state.counters["byContact"] = static_cast<double>(byContact) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BombBlastInPile)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ClearCardSweepInPile(benchmark::State& state) {
  std::vector<double> costs;
  int taken = 0;
  for (auto _ : state) {
    Pile p;
    game::Prefs::SetInt(game::keys::card248, 1);
    const int before = p.CubesInPlay();
    p.gm->Clean248Card();
    const game::ClearCard& card = *p.gm->clearCard;
    double over = -1.0;
    const double total = Measure(p, costs, [&] {
      if (over < 0.0 && !card.sweeping()) over = p.world->clock().time;
      return over >= 0.0 && p.world->clock().time - over > 0.25;
    });
    state.SetIterationTime(total);
    taken += before - p.CubesInPlay();
  }
  Report(state, std::move(costs), taken);
}
BENCHMARK(BM_ClearCardSweepInPile)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
