// The sending side: how boards become packs, split over frames, and what the packer leaves out.
#include "game/net/BoardPacker.h"
#include "game/net/MetaGameController.h"

#include "NetFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <string>
#include <vector>

namespace game::test {
namespace {

// A board of cubes with their own identifiers ("000", "001", ...), all at rest inside the lane.
class Board {
 public:
  explicit Board(int n = 0) {
    for (int i = 0; i < n; ++i) Add(2, Id(i), {0.5f * static_cast<float>(i % 20) - 5.0f, 1.0f, -10.0f - static_cast<float>(i % 30)});
  }
  static std::string Id(int i) {
    std::string s = "000";
    s[1] = static_cast<char>('0' + (i / 10) % 10);
    s[2] = static_cast<char>('0' + i % 10);
    s[0] = static_cast<char>('0' + i / 100);
    return s;
  }
  BoardCube& Add(int value, const std::string& id, glm::vec3 p, glm::quat q = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
    ids_.push_back(id);
    cubes_.push_back({value, ids_.back(), p, q});
    return cubes_.back();
  }
  std::span<const BoardCube> cubes() const { return cubes_; }

 private:
  std::deque<std::string> ids_;  // stable addresses for the views
  std::vector<BoardCube> cubes_;
};

std::string Text(const BoardPack& pack) {
  std::string s;
  pack.Write(s);
  return s;
}

std::string Head(const BoardPack& pack) {
  const std::string s = Text(pack);
  return s.substr(0, s.find('|', s.find('|') + 1) + 1);
}

MetaGameController Meta() { return MetaGameController(TwoSceneLane(), SharedLane()); }

TEST(BoardPacker, FourteenCubesGoWholeFifteenInTwoPieces) {
  MetaGameController meta = Meta();
  EXPECT_EQ(Head(meta.PackCellData(Board(14).cubes())), "0|14|");
  const Board fifteen(15);
  EXPECT_EQ(Head(meta.PackCellData(fifteen.cubes())), "2|14|");
  EXPECT_TRUE(meta.packer.haveNotSendData());
  const BoardPack& last = meta.PackCellData(fifteen.cubes());
  EXPECT_EQ(Head(last), "1|1|");
  EXPECT_EQ(last.cubes[0].onlyID, "014");
  EXPECT_FALSE(meta.packer.haveNotSendData());
}

TEST(BoardPacker, AnEmptyBoardIsZeroZero) {
  MetaGameController meta = Meta();
  EXPECT_EQ(Text(meta.PackCellData({})), "0|0|");
  EXPECT_EQ(Text(meta.PackNetCellData({})), "0|0|");
}

TEST(BoardPacker, PositionsAndRotationAreWrittenMirrored) {
  MetaGameController meta = Meta();
  Board board;
  board.Add(4, "a1b", {1.0f, 2.0f, -10.0f});
  EXPECT_EQ(Text(meta.PackCellData(board.cubes())), "0|1|4#a1b#-1.00^2.00^-82.00#0.00^1.00^0.00^0.00=");
  EXPECT_EQ(Text(meta.PackNetCellData(board.cubes())), "0|1|4#a1b#-1.00^2.00^-24.88#0.00^1.00^0.00^0.00=");
}

// 29 to 42 cubes go as pieces 3, 2, 1 in three calls, all taken from the board of the first call.
TEST(BoardPacker, ASplitIsBuiltOnceAndSentOnePiecePerCall) {
  MetaGameController meta = Meta();
  const Board first(42);
  const Board changed(5);
  std::vector<std::string> heads;
  std::vector<std::string> ids;
  for (int call = 0; call < 3; ++call) {
    const BoardPack& piece = meta.PackCellData(call == 0 ? first.cubes() : changed.cubes());
    heads.push_back(Head(piece));
    for (const CubeRecord& r : piece.cubes) ids.push_back(r.onlyID);
  }
  EXPECT_EQ(heads, (std::vector<std::string>{"3|14|", "2|14|", "1|14|"}));
  ASSERT_EQ(ids.size(), 42u);
  for (int i = 0; i < 42; ++i) EXPECT_EQ(ids[static_cast<std::size_t>(i)], Board::Id(i));  // child order
  EXPECT_EQ(Head(meta.PackCellData(changed.cubes())), "0|5|");  // packed again once the last piece went
  EXPECT_EQ(Head(meta.PackCellData(Board(43).cubes())), "4|14|");
}

TEST(BoardPacker, MatchStartForgetsAnUnfinishedSplit) {
  MetaGameController meta = Meta();
  meta.PackCellData(Board(30).cubes());
  ASSERT_TRUE(meta.packer.haveNotSendData());
  meta.ResetPacking();
  EXPECT_FALSE(meta.packer.haveNotSendData());
  EXPECT_EQ(Head(meta.PackNetCellData(Board(3).cubes())), "0|3|");
}

// Whatever a reader would refuse is not written, so one bad cube never costs the whole board.
TEST(BoardPacker, LeavesOutCubesAReaderWouldRefuse) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  MetaGameController meta = Meta();
  Board board;
  board.Add(8, "ok1", {0.0f, 1.0f, -20.0f});
  board.Add(8, "nan", {nan, 1.0f, -20.0f});
  board.Add(8, "inf", {0.0f, inf, -20.0f});
  board.Add(8, "rot", {0.0f, 1.0f, -20.0f}, glm::quat(nan, 0.0f, 0.0f, 0.0f));
  board.Add(8, "big", {0.0f, 1.0f, -20.0f}, glm::quat(1.5f, 0.0f, 0.0f, 0.0f));
  board.Add(8, "far", {0.0f, 1.0f, -56.5f});             // beyond the far end and the margin
  board.Add(8, "sky", {0.0f, 40.0f, -20.0f});            // above the lid and the margin
  board.Add(3, "val", {0.0f, 1.0f, -20.0f});             // not a power of two
  board.Add(8, "AB!", {0.0f, 1.0f, -20.0f});             // not an identifier
  board.Add(8, "ok1", {1.0f, 1.0f, -20.0f});             // the identifier again
  board.Add(8, "ok2", {19.98f, -9.98f, -55.98f});        // just inside: mirrored and rounded, still taken
  const BoardPack& pack = meta.PackCellData(board.cubes());
  ASSERT_EQ(pack.cubes.size(), 2u);
  EXPECT_EQ(pack.cubes[0].onlyID, "ok1");
  EXPECT_EQ(pack.cubes[1].onlyID, "ok2");
  EXPECT_EQ(meta.packer.skippedCubes(), 9);
  EXPECT_EQ(meta.packer.childCount(), 11);
  EXPECT_TRUE(BoardMessage::Read(BoardText(pack), TwoSceneSpace().PeerBox()).ok());
}

TEST(BoardPacker, ABoardBeyondSixteenPiecesIsCutThere) {
  MetaGameController meta = Meta();
  Board board;
  for (int i = 0; i < 230; ++i) board.Add(2, Board::Id(i), {0.0f, 1.0f, -20.0f});
  std::size_t sent = 0;
  EXPECT_EQ(Head(meta.PackCellData(board.cubes())).substr(0, 3), "16|");
  sent += 14;
  while (meta.packer.haveNotSendData()) sent += meta.PackCellData(board.cubes()).cubes.size();
  EXPECT_EQ(sent, 224u);
  EXPECT_EQ(meta.packer.skippedCubes(), 6);
}

}  // namespace
}  // namespace game::test
