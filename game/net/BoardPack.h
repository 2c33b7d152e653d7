// A board pack: the cubes of a board, or of one piece of a board split over several texts, as the board
// and turn messages carry it: "{packIndex}|{count}|{records}".
//
// Pack index 0 is a whole board. A board of more than 14 cubes goes out in N pieces with the indices N,
// N-1, ..., 1 in sending order, one per frame, so the first piece tells how many follow (PackAssembler
// puts them back together). An empty board is "0|0|".
#pragma once

#include "game/net/CubeRecords.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// The largest pack index a reader takes: a board of up to 16 x 14 = 224 cubes.
inline constexpr std::int32_t kMaxPackIndex = 16;

struct BoardPack {
  std::int32_t packIndex = 0;
  CubeRecords cubes;

  // Refuses a pack index above kMaxPackIndex, a count outside 0-14 or above the records present, and any
  // record that breaks the rules of CubeRecord.h with `accepted` as the box the cubes may occupy.
  static ReadResult<BoardPack> Read(std::string_view text, const PositionBox& accepted);
  void Write(std::string& out) const;

  bool operator==(const BoardPack&) const = default;
};

}  // namespace game
