/*
 * Turns integers, two-decimal reals and flags into match text and back, and cuts a text into
 * fields. Writers append to the caller's string; readers return an empty optional unless the whole
 * field parses, so "12x" and an empty field are refused instead of being read as 12 or 0.
 */
#include "game/net/WireText.h"

#include <charconv>
#include <cmath>

namespace game::wire {

void AppendInt(std::string& out, std::int32_t value) {
  // The longest value, "-2147483648", takes 11 characters, and to_chars adds no terminator.
  char buf[12];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
}

void AppendFixed2(std::string& out, float value) {
  char buf[64];  // enough for the largest finite float in fixed notation
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
  out.append(buf, r.ptr);
}

void AppendFlag(std::string& out, bool value) { out.push_back(value ? '1' : '0'); }

std::optional<std::int32_t> ReadInt(std::string_view field) {
  std::int32_t value = 0;
  const char* end = field.data() + field.size();
  const auto r = std::from_chars(field.data(), end, value);
  if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
  return value;
}

std::optional<float> ReadReal(std::string_view field) {
  // from_chars also takes "inf", "nan" and their spellings; the finiteness test below refuses them.
  float value = 0.0f;
  const char* end = field.data() + field.size();
  const auto r = std::from_chars(field.data(), end, value, std::chars_format::fixed);
  if (r.ec != std::errc() || r.ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<bool> ReadFlag(std::string_view field) {
  const auto v = ReadInt(field);
  if (!v) return std::nullopt;
  return *v == 1;
}

bool SplitExact(std::string_view text, char separator, std::span<std::string_view> parts) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::size_t at = text.find(separator, start);
    const bool last = i + 1 == parts.size();
    // Only the last part may lack a separator after it: "5,1" fails for three parts at the second
    // one, and "5,1,0" fails for two. A false result can leave earlier parts already filled.
    if (last != (at == std::string_view::npos)) return false;
    parts[i] = text.substr(start, last ? std::string_view::npos : at - start);
    start = at + 1;
  }
  return !parts.empty();
}

}  // namespace game::wire
