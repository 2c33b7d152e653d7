// Cost of the opponent's board in the scene: applying a whole board of 14 cubes and a board split in three
// pieces through the two-scene receiver (mirrors created once, then retargeted by every text), and a game
// frame with 100 mirrors following their targets against one without any. "allocs" counts heap allocations
// per iteration once warm.
#include "bench/AllocationCounter.h"
#include "bench/BenchGame.h"
#include "engine/runtime/Random.h"
#include "game/net/BoardMessage.h"
#include "game/net/BoardPacker.h"
#include "game/net/EnemyCurrentCell.h"
#include "game/net/MetaGameController.h"
#include "game/net/NetMain.h"
#include "game/net/OtherPlayer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace game;

void SetAllocs(benchmark::State& state, long before) {
  state.counters["allocs"] = static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
}

// The opponent's board of `n` cubes, as texts (one per frame), in two variants whose cubes stand `shift`
// apart, so that every text moves every mirror.
std::vector<std::string> Texts(const BoardSpace& space, int n, float shift) {
  eng::Random r(42);
  std::vector<BoardCube> cubes;
  std::vector<std::string> ids;
  for (int i = 0; i < n; ++i) {
    ids.push_back(MetaGameController::GetRandomOnlyID(r, [&](std::string_view id) {
      for (const auto& t : ids) {
        if (t == id) return true;
      }
      return false;
    }));
  }
  for (int i = 0; i < n; ++i) {
    cubes.push_back({1 << r.Range(1, 12), ids[static_cast<std::size_t>(i)],
                     {r.Range(-9.0f, 9.0f) + shift, r.Range(0.5f, 3.0f), r.Range(-44.0f, -8.0f)}, glm::quat(1, 0, 0, 0)});
  }
  BoardPacker packer;
  std::vector<std::string> texts;
  do {
    texts.emplace_back();
    BoardMessage{1234, false, packer.Pack(cubes, space)}.Write(texts.back());
  } while (packer.haveNotSendData());
  return texts;
}

// A game whose two-scene receiver takes the opponent's texts with board mirroring on.
struct MirrorGame {
  bench::BenchGame game{7};
  MetaGameController* meta = nullptr;
  OtherPlayer* opponent = nullptr;

  MirrorGame() {
    game.gm->sync = true;
    meta = NetMain::instance ? NetMain::instance->game.Get() : nullptr;
    if (meta) opponent = &meta->otherKarts.emplace("2000002", OtherPlayer(*meta)).first->second;
  }
  bool ok() const { return opponent != nullptr; }
};

void ApplyBench(benchmark::State& state, int cubes) {
  MirrorGame g;
  if (!g.ok()) {
    state.SkipWithError("no receiver in the scene");
    return;
  }
  const auto a = Texts(g.meta->twoSceneBoard, cubes, 0.0f), b = Texts(g.meta->twoSceneBoard, cubes, 0.5f);
  for (int warm = 0; warm < 4; ++warm) {
    for (const std::string& t : warm % 2 ? b : a) g.opponent->OnFrame(t);
  }
  const long before = bench::allocations.load();
  bool flip = false;
  for (auto _ : state) {
    for (const std::string& t : flip ? b : a) g.opponent->OnFrame(t);
    flip = !flip;
  }
  SetAllocs(state, before);
  state.counters["pieces"] = static_cast<double>(a.size());
}

void BM_ApplyWholeBoard14(benchmark::State& state) { ApplyBench(state, 14); }
BENCHMARK(BM_ApplyWholeBoard14);

void BM_ApplySplitOfThree(benchmark::State& state) { ApplyBench(state, 42); }
BENCHMARK(BM_ApplySplitOfThree);

// A game frame (its physics steps included) with this many mirrors gliding towards targets that a text
// moves every frame.
void BM_FrameWithMirrorsFollowing(benchmark::State& state) {
  MirrorGame g;
  if (!g.ok()) {
    state.SkipWithError("no receiver in the scene");
    return;
  }
  const int n = static_cast<int>(state.range(0));
  const auto a = Texts(g.meta->twoSceneBoard, n, 0.0f), b = Texts(g.meta->twoSceneBoard, n, 0.5f);
  for (int warm = 0; warm < 4; ++warm) {
    for (const std::string& t : warm % 2 ? b : a) g.opponent->OnFrame(t);
    g.game.world->StepFrames(8);
  }
  // Targets that keep moving: every frame one piece of the other variant.
  std::size_t piece = 0;
  bool flip = false;
  const long before = bench::allocations.load();
  for (auto _ : state) {
    if (n > 0) {
      const auto& texts = flip ? b : a;
      g.opponent->OnFrame(texts[piece]);
      if (++piece == texts.size()) {
        piece = 0;
        flip = !flip;
      }
    }
    g.game.world->Step();
  }
  SetAllocs(state, before);
  state.counters["mirrors"] = static_cast<double>(g.meta->enemyCurrentCell->size());
}
BENCHMARK(BM_FrameWithMirrorsFollowing)->Arg(0)->Arg(100);

}  // namespace
