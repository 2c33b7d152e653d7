/*
 * Converts between a board message and its comma-separated text, leaving the third field to
 * BoardPack.
 */
#include "game/net/BoardMessage.h"

#include "game/net/WireText.h"

#include <array>
#include <utility>

namespace game {

// Stops at the first failure and passes a pack error on unchanged, so the caller learns the
// precise reason.
ReadResult<BoardMessage> BoardMessage::Read(std::string_view text, const PositionBox& accepted) {
  if (text.empty()) return TextError::kEmpty;
  std::array<std::string_view, 3> fields;
  if (!wire::SplitExact(text, ',', fields)) return TextError::kFields;
  const auto score = wire::ReadInt(fields[0]);
  const auto lose = wire::ReadFlag(fields[1]);
  if (!score || !lose) return TextError::kInteger;
  auto pack = BoardPack::Read(fields[2], accepted);
  if (!pack) return pack.error();
  return BoardMessage{*score, *lose, std::move(pack.value())};
}

// Appends to out without clearing it; the field order must match Read.
void BoardMessage::Write(std::string& out) const {
  wire::AppendInt(out, score);
  out.push_back(',');
  wire::AppendFlag(out, lose);
  out.push_back(',');
  pack.Write(out);
}

}  // namespace game
