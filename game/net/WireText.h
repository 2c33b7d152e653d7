// The number formats and field splitting of the match texts.
//
// Both peers must read each other's numbers whatever language their devices use, so nothing here looks at
// the locale: integers are plain decimal with a leading "-" when negative; coordinates and rotation
// components are written with exactly two decimals and "." (-1.5 is "-1.50", a small negative value
// "-0.00"). Writing goes through std::to_chars and reading through std::from_chars, which are defined
// without a locale.
//
// Readers are strict: an integer is an optional "-" and digits that fit in 32 bits (no space, "+" or
// grouping); a real is an optional "-", digits and an optional "." with digits, and must be finite.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace game::wire {

void AppendInt(std::string& out, std::int32_t value);
// Exactly two decimals; the value must be finite (writers check before).
void AppendFixed2(std::string& out, float value);
// "1" or "0".
void AppendFlag(std::string& out, bool value);

std::optional<std::int32_t> ReadInt(std::string_view field);
std::optional<float> ReadReal(std::string_view field);
// A flag field is an integer; only 1 sets the flag, every other integer clears it.
std::optional<bool> ReadFlag(std::string_view field);

// Splits `text` at every `separator` into exactly parts.size() parts; false when there are more or fewer.
bool SplitExact(std::string_view text, char separator, std::span<std::string_view> parts);

}  // namespace game::wire
