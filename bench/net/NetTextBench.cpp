// Cost of the match texts per frame: reading a whole board of 14 cubes, reading and putting together a
// board split in three pieces, and packing a board of 42 cubes (three frames' texts). "allocs" counts heap
// allocations per iteration once warm; reading and packing should need none.
#include "bench/AllocationCounter.h"
#include "engine/runtime/Random.h"
#include "game/net/BoardMessage.h"
#include "game/net/MetaGameController.h"
#include "game/net/PackAssembler.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using namespace game;

const PositionBox kLane{{-10.0f, 0.0f, -46.0f}, {10.0f, 24.0f, -2.0f}};  // data/scene.json
const BoardSpace kSpace{kLane, kTwoSceneMirror};

// A board of `n` cubes of mixed values, spread over the lane and turned every way.
struct Board {
  explicit Board(int n) {
    eng::Random r(42);
    for (int i = 0; i < n; ++i) {
      ids.push_back(MetaGameController::GetRandomOnlyID(r, [&](std::string_view id) {
        for (const auto& t : ids) {
          if (t == id) return true;
        }
        return false;
      }));
      const glm::quat q = glm::normalize(glm::quat(r.Value(), r.Value() - 0.5f, r.Value(), r.Value() - 0.5f));
      cubes.push_back({1 << r.Range(1, 12), ids.back(),
                       {r.Range(-9.5f, 9.5f), r.Range(0.5f, 3.0f), r.Range(-45.0f, -8.0f)}, q});
    }
  }
  std::deque<std::string> ids;
  std::vector<BoardCube> cubes;
};

// The texts a board goes out as, one per frame.
std::vector<std::string> Texts(const Board& board) {
  BoardPacker packer;
  std::vector<std::string> texts;
  do {
    texts.emplace_back();
    BoardMessage{1234, false, packer.Pack(board.cubes, kSpace)}.Write(texts.back());
  } while (packer.haveNotSendData());
  return texts;
}

void SetAllocs(benchmark::State& state, long before) {
  state.counters["allocs"] = static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
}

void BM_ReadWholeBoard14(benchmark::State& state) {
  const std::string text = Texts(Board(14)).front();
  const PositionBox peer = kSpace.PeerBox();
  const long before = bench::allocations.load();
  for (auto _ : state) {
    auto m = BoardMessage::Read(text, peer);
    benchmark::DoNotOptimize(m);
  }
  SetAllocs(state, before);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadWholeBoard14);

void BM_ReadSplitOfThree(benchmark::State& state) {
  const auto texts = Texts(Board(42));
  const PositionBox peer = kSpace.PeerBox();
  PackAssembler assembler;
  const long before = bench::allocations.load();
  for (auto _ : state) {
    for (const std::string& text : texts) {
      auto m = BoardMessage::Read(text, peer);
      benchmark::DoNotOptimize(assembler.Take(m->pack.packIndex));
      benchmark::DoNotOptimize(m);
    }
  }
  SetAllocs(state, before);
  state.counters["pieces"] = static_cast<double>(texts.size());
}
BENCHMARK(BM_ReadSplitOfThree);

// One split from start to end: three calls of the packer and three texts written.
void BM_PackBoard42(benchmark::State& state) {
  const Board board(42);
  BoardPacker packer;
  std::string text;
  text.reserve(4096);
  for (int warm = 0; warm < 3; ++warm) packer.Pack(board.cubes, kSpace);
  const long before = bench::allocations.load();
  for (auto _ : state) {
    do {
      text.clear();
      const BoardPack& piece = packer.Pack(board.cubes, kSpace);
      BoardMessage m{1234, false, piece};
      m.Write(text);
      benchmark::DoNotOptimize(text.data());
    } while (packer.haveNotSendData());
  }
  SetAllocs(state, before);
}
BENCHMARK(BM_PackBoard42);

}  // namespace
