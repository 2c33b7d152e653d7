// The sending side of board packs: turns the cubes of one board into the pack to send this frame, and
// spreads a board of more than 14 cubes over several frames.
//
// Each call takes the board as it is now (its cubes in child order, in the container's local coordinates)
// and returns the next pack. A board of up to 14 cubes goes out whole (index 0). A larger one starts a
// split: all its pieces are built at once from the board at that moment and returned one per call, N, N-1,
// ..., 1; the board is not packed again until the last piece has gone. The state is shared by the two
// boards (only one match runs at a time) and must be Reset at match start, so that a split left unfinished
// by one match does not open the next.
//
// The packer writes only what a reader takes: a cube whose value or identifier is malformed, whose pose is
// not finite or lies outside the lane widened by kLaneMargin, or whose identifier repeats one already in
// the board, is left out (and counted), and a board beyond 16 pieces is cut there.
#pragma once

#include "game/net/BoardPack.h"
#include "game/net/BoardSpace.h"
#include "game/net/OnlyId.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <bitset>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace game {

// One cube of the own board as the packer needs it.
struct BoardCube {
  std::int32_t id = 2;         // the value
  std::string_view onlyID;
  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class BoardPacker {
 public:
  static constexpr std::int32_t partMaxCount = kPartMaxCount;

  // The pack to send now. The reference stays valid until the next call or Reset.
  const BoardPack& Pack(std::span<const BoardCube> cubes, const BoardSpace& space);
  void Reset();

  std::int32_t childCount() const { return childCount_; }          // cubes given at the last call
  std::int32_t beginPackCount() const { return beginPackCount_; }  // pieces of the current split
  std::int32_t sendPackCount() const { return sendPackCount_; }    // pieces of it not yet returned
  bool haveNotSendData() const { return haveNotSendData_; }        // a split is being sent
  std::int64_t skippedCubes() const { return skippedCubes_; }      // cubes left out since the last Reset
  // The board packed last (the one being sent, or sent last), mirrored, in child order.
  std::span<const CubeRecord> lastBoard() const { return records_; }

 private:
  void Collect(std::span<const BoardCube> cubes, const BoardSpace& space);
  void BuildSplit();
  const BoardPack& NextPiece();

  std::int32_t childCount_ = 0;
  std::int32_t beginPackCount_ = 0;
  std::int32_t sendPackCount_ = 0;
  bool haveNotSendData_ = false;
  std::vector<BoardPack> needSendDataList_;  // the pieces of the current split, in sending order
  BoardPack whole_;
  std::vector<CubeRecord> records_;  // the board being packed, mirrored, in child order
  std::bitset<kOnlyIdCount> seen_;
  std::int64_t skippedCubes_ = 0;
};

}  // namespace game
