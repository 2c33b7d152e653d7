/*
 * Builds the error records of the level checks and turns them into one printable line, with the
 * faulty text escaped and shortened by Quote.
 */
#include "game/level/LevelError.h"

#include "game/level/ListText.h"

#include <cstdio>

namespace game {

// Texts come from a file: one line each, and short enough to read.
std::string LevelError::Quote(std::string_view text) {
  constexpr std::size_t kMaxBytes = 80;
  std::string out = "\"";
  std::size_t n = 0;
  for (; n < text.size() && n < kMaxBytes; ++n) {
    // Unsigned, or UTF-8 bytes above 0x7f could be negative and count as control characters.
    const auto c = static_cast<unsigned char>(text[n]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  // If the cut falls in a multi-byte character, its trailing bytes go first and then its lead
  // byte. A complete one ending at the cut is dropped too.
  if (n < text.size()) {
    while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
    if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
    out += "...";
  }
  return out + "\"";
}

LevelError LevelError::AtItem(std::string field, std::string_view list, char separator, int item,
                              std::string message) {
  // Item 3 reads items[2]; an item of 0 wraps to a huge index and gives an empty text.
  const auto items = ListText::Split(list, separator);
  const auto at = static_cast<std::size_t>(item - 1);
  return {std::move(field), item, at < items.size() ? std::string(items[at]) : std::string(), std::move(message)};
}

LevelError LevelError::AtText(std::string field, std::string_view text, std::string message) {
  return {std::move(field), 0, std::string(text), std::move(message)};
}

std::string LevelError::Text() const {
  std::string out = field;
  if (item > 0) out += " item " + std::to_string(item);
  return out + " " + Quote(text) + ": " + message;
}

}  // namespace game
