/*
 * Writes numbers as text with integer arithmetic: Fixed rounds to whole units of the last decimal
 * and splits them into digits, and Padded fills with leading zeros.
 */
#include "engine/ui/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

std::string TextFormat::Fixed(double value, int decimals) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0.0 ? "Infinity" : "-Infinity";
  decimals = std::clamp(decimals, 0, 9);
  std::uint64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const long double scaled = std::fabs(static_cast<long double>(value)) * static_cast<long double>(scale);
  // Beyond 2^63 a double has no fraction left to round: fmt writes it exactly.
  if (scaled >= 9.2e18L) return fmt::format("{:.{}f}", value, decimals);
  const auto units = static_cast<std::uint64_t>(std::llround(scaled));  // half-way cases away from zero
  // The sign depends on the rounded units: -0.04 at one decimal has 0 units and reads "0.0", while
  // -1.25 has 13 and reads "-1.3".
  std::string out = units != 0 && value < 0.0 ? "-" : "";
  out += std::to_string(units / scale);
  if (decimals > 0) out += fmt::format(".{:0{}d}", units % scale, decimals);
  return out;
}

std::string TextFormat::Padded(long long value, int width) {
  width = std::clamp(width, 1, 20);
  // Negating as unsigned is defined even for the smallest long long.
  if (value < 0) return fmt::format("-{:0{}d}", -static_cast<unsigned long long>(value), width);
  return fmt::format("{:0{}d}", value, width);
}

}  // namespace eng
