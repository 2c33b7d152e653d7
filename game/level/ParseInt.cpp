#include "game/level/ParseInt.h"

#include <charconv>

namespace game {

std::optional<std::int32_t> ParseInt(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kNumberSpace);
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(kNumberSpace) - first + 1);
  // from_chars takes a "-" but not a "+"; a sign must stand right before a digit either way.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() == '-') return std::nullopt;
  }
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace game
