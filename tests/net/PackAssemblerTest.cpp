// Putting split boards back together: which pieces apply, which are skipped, when the stale mirrors go,
// and what a lost or broken piece costs.
#include "game/net/PackAssembler.h"

#include "NetFixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace game::test {
namespace {

using Step = PackAssembler::Step;

TEST(PackAssembler, StepsForSequencesOfPackIndices) {
  struct Case {
    const char* label;
    std::vector<int> indices;  // -99 stands for a piece that could not be read
    std::vector<Step> steps;   // one per readable piece
  };
  const Case cases[] = {
      {"whole boards", {0, 0}, {Step::kWhole, Step::kWhole}},
      {"a split of three", {3, 2, 1}, {Step::kFirstPiece, Step::kPiece, Step::kLastPiece}},
      {"a split of two, then whole", {2, 1, 0}, {Step::kFirstPiece, Step::kLastPiece, Step::kWhole}},
      {"a piece twice in a row", {3, 3, 2, 2, 1}, {Step::kFirstPiece, Step::kRepeat, Step::kPiece, Step::kRepeat, Step::kLastPiece}},
      {"a lone last piece", {1, 0}, {Step::kStray, Step::kWhole}},
      {"the last piece again after completion", {2, 1, 1}, {Step::kFirstPiece, Step::kLastPiece, Step::kStray}},
      {"middle piece lost", {3, 1, 3, 2, 1}, {Step::kFirstPiece, Step::kStray, Step::kFirstPiece, Step::kPiece, Step::kLastPiece}},
      {"last piece lost, next split", {3, 2, 3, 2, 1}, {Step::kFirstPiece, Step::kPiece, Step::kFirstPiece, Step::kPiece, Step::kLastPiece}},
      {"a whole board abandons a split", {3, 0, 2, 1}, {Step::kFirstPiece, Step::kWhole, Step::kFirstPiece, Step::kLastPiece}},
      {"a larger split starts over", {2, 4, 3, 2, 1}, {Step::kFirstPiece, Step::kFirstPiece, Step::kPiece, Step::kPiece, Step::kLastPiece}},
      {"index below 0 is whole", {2, -1}, {Step::kFirstPiece, Step::kWhole}},
      {"a broken piece ends the split", {3, -99, 1, 0}, {Step::kFirstPiece, Step::kStray, Step::kWhole}},
      {"a broken piece, then a new split", {2, -99, 2, 1}, {Step::kFirstPiece, Step::kFirstPiece, Step::kLastPiece}},
  };
  for (const Case& c : cases) {
    PackAssembler a;
    std::vector<Step> steps;
    for (int index : c.indices) {
      if (index == -99) {
        a.Drop();
      } else {
        steps.push_back(a.Take(index));
      }
    }
    EXPECT_EQ(steps, c.steps) << c.label;
  }
}

TEST(PackAssembler, ResetForgetsASplitInProgress) {
  PackAssembler a;
  a.Take(3);
  EXPECT_TRUE(a.newpack());
  EXPECT_EQ(a.passcount(), 2);
  a.Reset();
  EXPECT_FALSE(a.newpack());
  EXPECT_EQ(a.Take(2), Step::kFirstPiece);  // a new match's first split, not the old one's piece 2
}

// Receiver scenarios, on texts of the opponent's two-scene board.

// A record of cube `id` at x (whole units), its other fields fixed.
std::string Cube(const char* id, int x, int value = 2) {
  return std::to_string(value) + "#" + id + "#" + std::to_string(x) + ".00^1.00^-60.00#0.00^1.00^0.00^0.00=";
}

std::string Pack(int index, std::initializer_list<std::string> cubes) {
  std::string records;
  for (const std::string& c : cubes) records += c;
  return "1,0," + std::to_string(index) + "|" + std::to_string(cubes.size()) + "|" + records;
}

std::vector<std::string> Ids(const ReceiverModel& rx) {
  std::vector<std::string> ids;
  for (const auto& [id, mirror] : rx.registry) ids.push_back(id);
  return ids;
}

class Receiver : public ::testing::Test {
 protected:
  void Apply(const std::string& text) { ASSERT_EQ(rx.OnText(text), std::nullopt) << text; }
  ReceiverModel rx{TwoSceneSpace().PeerBox()};
};

TEST_F(Receiver, ACubeMissingFromTheNextWholeBoardGoes) {
  Apply(Pack(0, {Cube("aaa", 1), Cube("bbb", 2)}));
  Apply(Pack(0, {Cube("bbb", 3)}));
  EXPECT_EQ(Ids(rx), (std::vector<std::string>{"bbb"}));
  EXPECT_EQ(rx.registry.at("bbb").position.x, 3.0f);
}

TEST_F(Receiver, AnEmptyWholeBoardRemovesEveryMirror) {
  Apply(Pack(0, {Cube("aaa", 1), Cube("bbb", 2), Cube("ccc", 3)}));
  Apply("1,0,0|0|");
  EXPECT_TRUE(rx.registry.empty());
}

TEST_F(Receiver, SeveralStaleCubesGoInOneSweep) {
  Apply(Pack(0, {Cube("aaa", 1), Cube("bbb", 2), Cube("ccc", 3), Cube("ddd", 4), Cube("eee", 5)}));
  Apply(Pack(0, {Cube("aaa", 1), Cube("eee", 5)}));
  EXPECT_EQ(Ids(rx), (std::vector<std::string>{"aaa", "eee"}));
  EXPECT_EQ(rx.sweeps, 2);
}

TEST_F(Receiver, ASplitRemovesStaleMirrorsOnlyAfterItsLastPiece) {
  Apply(Pack(0, {Cube("old", 1), Cube("p3a", 2), Cube("p1a", 3)}));
  Apply(Pack(3, {Cube("p3a", 4)}));
  // The first piece cleared every mark: only its own cube is asked, the rest wait for the sweep.
  EXPECT_TRUE(rx.registry.at("p3a").asked);
  EXPECT_FALSE(rx.registry.at("old").asked);
  EXPECT_FALSE(rx.registry.at("p1a").asked);
  Apply(Pack(2, {Cube("p2a", 5)}));
  EXPECT_EQ(rx.registry.count("old"), 1u);
  Apply(Pack(1, {Cube("p1a", 6)}));
  EXPECT_EQ(Ids(rx), (std::vector<std::string>{"p1a", "p2a", "p3a"}));
}

TEST_F(Receiver, ThePieceJustAppliedIsNotAppliedAgain) {
  Apply(Pack(2, {Cube("aaa", 1)}));
  Apply(Pack(2, {Cube("aaa", 9), Cube("zzz", 9)}));  // the same piece number, delivered again
  EXPECT_EQ(rx.registry.at("aaa").position.x, 1.0f);
  EXPECT_EQ(rx.registry.count("zzz"), 0u);
  Apply(Pack(1, {Cube("bbb", 2)}));
  EXPECT_EQ(Ids(rx), (std::vector<std::string>{"aaa", "bbb"}));
}

TEST_F(Receiver, ALoneLastPieceIsIgnored) {
  Apply(Pack(0, {Cube("aaa", 1)}));
  Apply(Pack(1, {Cube("zzz", 2)}));
  EXPECT_EQ(Ids(rx), (std::vector<std::string>{"aaa"}));
  EXPECT_EQ(rx.sweeps, 1);
}

// A split of three whose middle piece never arrives: nothing is swept on the strength of two pieces, the
// cubes of the lost piece stay, and the next whole board shows exactly the sender's board again.
TEST_F(Receiver, ALostMiddlePieceSweepsNothingAndTheNextBoardRestoresExactly) {
  Apply(Pack(0, {Cube("p3a", 1), Cube("p2a", 2), Cube("p1a", 3), Cube("gon", 4)}));
  Apply(Pack(3, {Cube("p3a", 5)}));
  // piece 2 (p2a) is lost
  Apply(Pack(1, {Cube("p1a", 6)}));
  EXPECT_EQ(rx.sweeps, 1);
  EXPECT_EQ(Ids(rx), (std::vector<std::string>{"gon", "p1a", "p2a", "p3a"}));
  EXPECT_FALSE(rx.assembler.newpack());

  Apply(Pack(0, {Cube("p3a", 7), Cube("p2a", 8), Cube("new", 9)}));
  EXPECT_EQ(Ids(rx), (std::vector<std::string>{"new", "p2a", "p3a"}));
  EXPECT_EQ(rx.registry.at("p2a").position.x, 8.0f);
  EXPECT_EQ(rx.registry.at("p3a").position.x, 7.0f);
}

TEST_F(Receiver, ALostMiddlePieceIsMendedByTheNextCompleteSplit) {
  Apply(Pack(3, {Cube("p3a", 1)}));
  Apply(Pack(1, {Cube("p1a", 2)}));  // piece 2 lost
  Apply(Pack(3, {Cube("p3a", 3)}));
  Apply(Pack(2, {Cube("p2a", 4)}));
  Apply(Pack(1, {Cube("p1b", 5)}));
  EXPECT_EQ(Ids(rx), (std::vector<std::string>{"p1b", "p2a", "p3a"}));
  EXPECT_EQ(rx.registry.at("p3a").position.x, 3.0f);
}

TEST_F(Receiver, ABrokenPieceEndsItsSplitUnswept) {
  Apply(Pack(0, {Cube("aaa", 1), Cube("bbb", 2)}));
  Apply(Pack(2, {Cube("aaa", 3)}));
  EXPECT_EQ(rx.OnText(Pack(1, {Cube("bbb", 4, 3)})), TextError::kCubeValue);  // value 3: refused whole
  EXPECT_FALSE(rx.assembler.newpack());
  Apply(Pack(1, {Cube("bbb", 5)}));  // now a last piece without its split
  EXPECT_EQ(Ids(rx), (std::vector<std::string>{"aaa", "bbb"}));
  EXPECT_EQ(rx.registry.at("bbb").position.x, 2.0f);
  EXPECT_EQ(rx.sweeps, 1);
}

TEST_F(Receiver, TheScoreOfASkippedPieceStillCounts) {
  Apply(Pack(1, {Cube("aaa", 1)}));
  EXPECT_EQ(rx.score, 1);
  Apply("44,1,1|0|");
  EXPECT_EQ(rx.score, 44);
  EXPECT_TRUE(rx.lose);
}

}  // namespace
}  // namespace game::test
