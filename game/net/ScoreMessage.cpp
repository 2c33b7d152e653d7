/*
 * Converts the score text to and from its two comma-separated fields, refusing it whole if either
 * does not parse.
 */
#include "game/net/ScoreMessage.h"

#include "game/net/WireText.h"

#include <array>

namespace game {

ReadResult<ScoreMessage> ScoreMessage::Read(std::string_view text) {
  if (text.empty()) return TextError::kEmpty;
  std::array<std::string_view, 2> fields;
  if (!wire::SplitExact(text, ',', fields)) return TextError::kFields;
  const auto score = wire::ReadInt(fields[0]);
  const auto lose = wire::ReadFlag(fields[1]);
  // Both fields share one error, so kInteger can also mean an unreadable loss flag.
  if (!score || !lose) return TextError::kInteger;
  return ScoreMessage{*score, *lose};
}

void ScoreMessage::Write(std::string& out) const {
  wire::AppendInt(out, score);
  out.push_back(',');
  wire::AppendFlag(out, lose);
}

}  // namespace game
