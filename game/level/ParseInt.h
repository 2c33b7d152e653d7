// The decimal integer parse of level texts: optional surrounding white space (space, tab, CR, LF, VT, FF),
// an optional "+" or "-" right before the digits, the digits 0-9, and a value that fits 32 bits. Anything
// else is not a number: "12a", "1 2", "", "- 3", "0x10", "99999999999".
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

// The white space a number may carry around it.
inline constexpr std::string_view kNumberSpace = " \t\n\v\f\r";

std::optional<std::int32_t> ParseInt(std::string_view text);

}  // namespace game
