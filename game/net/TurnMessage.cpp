/*
 * Converts a turn message to and from comma-separated text: score, win flag, turn flag, then the
 * cube pack. Read and Write must keep the same field order.
 */
#include "game/net/TurnMessage.h"

#include "game/net/WireText.h"

#include <array>
#include <utility>

namespace game {

ReadResult<TurnMessage> TurnMessage::Read(std::string_view text, const PositionBox& accepted) {
  if (text.empty()) return TextError::kEmpty;
  std::array<std::string_view, 4> fields;
  if (!wire::SplitExact(text, ',', fields)) return TextError::kFields;
  const auto score = wire::ReadInt(fields[0]);
  const auto win = wire::ReadFlag(fields[1]);
  const auto turn = wire::ReadFlag(fields[2]);
  // Tested before the pack is read, so a text with both a bad score and a bad pack reports
  // kInteger.
  if (!score || !win || !turn) return TextError::kInteger;
  auto pack = BoardPack::Read(fields[3], accepted);
  if (!pack) return pack.error();
  return TurnMessage{*score, *win, *turn, std::move(pack.value())};
}

void TurnMessage::Write(std::string& out) const {
  wire::AppendInt(out, score);
  out.push_back(',');
  wire::AppendFlag(out, win);
  out.push_back(',');
  wire::AppendFlag(out, turn);
  out.push_back(',');
  pack.Write(out);
}

}  // namespace game
