// Headless frame cost of an endless session: the real scene, physics and rules, with 20, 60 and 120 cubes
// in play. "Settled" measures a resting pile (bodies asleep, trigger contacts still evaluated every physics
// step); "Stirred" wakes the pile every frame with small pushes, the worst case of a busy lane. A pile of
// 120 cubes has to stack, and stacked equal cubes would merge, so the merge cooldown is held on in both:
// every contact still runs the merge rule up to its first test, and the count stays as asked.
#include "bench/BenchGame.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/core/AutoAimPlayer.h"
#include "game/core/CellBox.h"
#include "game/core/GameManager.h"
#include "game/scene/GameScene.h"
#include "game/scene/TestPile.h"

#include <benchmark/benchmark.h>


namespace {

struct Session : bench::BenchGame {
  // `holdCooldown`: the merge cooldown is kept on every frame, so contacts stop at the rule's first test.
  explicit Session(int cubes, bool holdCooldown = true) : BenchGame(3), holdCooldown_(holdCooldown) {
    game::GameScene::StartEndless(*gm);
    world->StepSeconds(1.0f);
    game::TestPile::Place(*gm, cubes);
    for (int f = 0; f < 256; ++f) Frame();
  }
  void Frame() {
    if (holdCooldown_) gm->iscold = true;
    world->Step();
  }
  int CubesInPlay() const { return static_cast<int>(gm->shootPool->transform().childCount()); }

  bool holdCooldown_ = true;
};

void BM_SessionFrameSettled(benchmark::State& state) {
  Session s(static_cast<int>(state.range(0)));
  for (auto _ : state) s.Frame();
  state.counters["cubes"] = s.CubesInPlay();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SessionFrameSettled)->Arg(20)->Arg(60)->Arg(120)->Unit(benchmark::kMicrosecond);

void BM_SessionFrameStirred(benchmark::State& state) {
  Session s(static_cast<int>(state.range(0)));
  eng::Random& r = s.world->random();
  for (auto _ : state) {
    for (const auto& ref : s.gm->allCellBoxList) {
      if (game::CellBox* c = ref.Get()) {
        c->gameObject().GetComponent<eng::Rigidbody>()->AddForce(
            {static_cast<float>(r.Range(-60, 60)), 40.0f, static_cast<float>(r.Range(-60, 60))});
      }
    }
    s.Frame();
  }
  state.counters["cubes"] = s.CubesInPlay();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SessionFrameStirred)->Arg(20)->Arg(60)->Arg(120)->Unit(benchmark::kMicrosecond);

// One layer of touching cubes whose neighbours never share a value, with the merge cooldown off: every
// contact of every physics step runs the whole contact rule (the value compare, the obstacle lookup, the
// red line) and none merges.
void BM_SessionFrameContacts(benchmark::State& state) {
  Session s(static_cast<int>(state.range(0)), false);
  for (auto _ : state) s.Frame();
  state.counters["cubes"] = s.CubesInPlay();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SessionFrameContacts)->Arg(20)->Arg(60)->Unit(benchmark::kMicrosecond);

// One aim of the auto player over a resting pile: the candidates, their sort and a ray cast per candidate
// until one is in sight. "Mixed" is the pile as placed (a fifth of it shares the waiting value, and the
// nearest of those is usually in sight); "AllHidden" is the worst case: every cube counts as a candidate
// (its value is set to the waiting one) and the waiting cube's label is one no cube carries, so every ray
// meets another label and all of them are cast before the aim falls back to beside the last one.
void AutoAim(benchmark::State& state, bool allHidden) {
  Session s(static_cast<int>(state.range(0)));
  game::AutoAimPlayer* player = s.world->Find("AutoAimAI")->GetComponent<game::AutoAimPlayer>();
  const int waiting = s.gm->cellBoxNow->id;
  if (allHidden) {
    for (const auto& ref : s.gm->allCellBoxList) {
      if (game::CellBox* c = ref.Get()) c->id = waiting;
    }
    s.gm->BoxNow->SetTag("waiting");
  }
  s.gm->autoShoot = true;
  for (auto _ : state) {
    player->AutoAimAI(*s.gm);
    player->CancelInvoke(game::AutoAimPlayer::kLinkReleaseToShoot);
  }
  state.counters["cubes"] = s.CubesInPlay();
  state.counters["candidates"] = static_cast<double>(s.gm->okTargetList.size());
  state.counters["rays"] = player->lastAim().kind == game::AutoAimPlayer::AimKind::Aimed ? 0 : static_cast<double>(s.gm->okTargetList.size());
  state.SetItemsProcessed(state.iterations());
}
void BM_AutoAimMixed(benchmark::State& state) { AutoAim(state, false); }
void BM_AutoAimAllHidden(benchmark::State& state) { AutoAim(state, true); }
BENCHMARK(BM_AutoAimMixed)->Arg(20)->Arg(120)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AutoAimAllHidden)->Arg(20)->Arg(120)->Unit(benchmark::kMicrosecond);

}  // namespace
