/*
 * Converts between a board pack and its text of three parts separated by '|', leaving the cube
 * records to CubeRecords.
 */
#include "game/net/BoardPack.h"

#include "game/net/WireText.h"

#include <array>
#include <utility>

namespace game {

// The count is parsed before the records because their reader needs it; kCubeCount is the error
// handed to that reader for a bad count.
ReadResult<BoardPack> BoardPack::Read(std::string_view text, const PositionBox& accepted) {
  std::array<std::string_view, 3> parts;
  if (!wire::SplitExact(text, '|', parts)) return TextError::kFields;
  const auto index = wire::ReadInt(parts[0]);
  const auto count = wire::ReadInt(parts[1]);
  if (!index || !count) return TextError::kInteger;
  if (*index > kMaxPackIndex) return TextError::kPackIndex;
  auto cubes = CubeRecords::Read(parts[2], *count, RecordForm::kBoard, accepted, TextError::kCubeCount);
  if (!cubes) return cubes.error();
  BoardPack pack;
  pack.packIndex = *index;
  pack.cubes = std::move(cubes.value());
  return pack;
}

// The count is taken from the cubes themselves, so it cannot disagree with them: three cubes of a
// whole board start "0|3|".
void BoardPack::Write(std::string& out) const {
  wire::AppendInt(out, packIndex);
  out.push_back('|');
  wire::AppendInt(out, static_cast<std::int32_t>(cubes.size()));
  out.push_back('|');
  cubes.Write(RecordForm::kBoard, out);
}

}  // namespace game
