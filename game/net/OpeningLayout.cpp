/*
 * Reads and writes the opening layout text, handling the count itself and leaving the records to
 * CubeRecords.
 */
#include "game/net/OpeningLayout.h"

#include "game/net/WireText.h"

#include <array>
#include <utility>

namespace game {

ReadResult<OpeningLayout> OpeningLayout::Read(std::string_view text, const PositionBox& accepted) {
  if (text.empty()) return TextError::kEmpty;
  std::array<std::string_view, 2> parts;
  if (!wire::SplitExact(text, '|', parts)) return TextError::kFields;
  const auto count = wire::ReadInt(parts[0]);
  if (!count) return TextError::kInteger;
  // Refused before any record is read, so CubeRecords::Read is called with a count of at least 1;
  // its own error is passed on unchanged.
  if (*count < 1) return TextError::kLayoutCount;
  auto cubes = CubeRecords::Read(parts[1], *count, RecordForm::kLayout, accepted, TextError::kLayoutCount);
  if (!cubes) return cubes.error();
  return OpeningLayout{std::move(cubes.value())};
}

void OpeningLayout::Write(std::string& out) const {
  wire::AppendInt(out, static_cast<std::int32_t>(cubes.size()));
  out.push_back('|');
  cubes.Write(RecordForm::kLayout, out);
}

}  // namespace game
