// The opening layout of the same-scene match, sent once by one side: "{count}|{records}" with layout
// records (CubeRecord.h): the value, the identifier, two coordinates with two decimals and "0" for the
// third, and "0^0^0^0" for the rotation, which is applied as no rotation. The positions are local to the
// marker where the opening cubes are placed.
#pragma once

#include "game/net/CubeRecords.h"

#include <string>
#include <string_view>

namespace game {

struct OpeningLayout {
  CubeRecords cubes;  // 1 to 14

  // `accepted`: where the cubes may be, relative to the opening marker.
  static ReadResult<OpeningLayout> Read(std::string_view text, const PositionBox& accepted);
  void Write(std::string& out) const;

  bool operator==(const OpeningLayout&) const = default;
};

}  // namespace game
