// The one way the game writes numbers into its texts. Patterns use positional fields as the game's texts are
// written ("共发射{0}次", "得分 x{0} 倍"), read by fmt; numbers with a fixed count of decimals ("F0", "F1",
// "F2") and zero-padded whole numbers ("{0:00}") are made here, so every text rounds and pads the same way:
//
//     eng::TextFormat::Format("加成<color=#FF0000>{0}</color>分", eng::TextFormat::Fixed(points, 0));
//     eng::TextFormat::Format("{0}:{1}", minutes, eng::TextFormat::Padded(seconds, 2));
//
// Fixed rounds a value that lies exactly half-way away from zero (2.5 is "3", 0.25 at one decimal is "0.3"),
// as the texts were designed with, where fmt's own "{:.1f}" would round it to even. A result that rounds to
// zero has no minus sign; a value that is not a number reads "NaN", infinities "Infinity" and "-Infinity".
#pragma once

#include <fmt/format.h>

#include <string>
#include <utility>

namespace eng {

class TextFormat {
 public:
  // A "{0}" pattern filled with the arguments in order; the pattern is checked when the program is built.
  template <class... Args>
  static std::string Format(fmt::format_string<Args...> pattern, Args&&... args) {
    return fmt::format(pattern, std::forward<Args>(args)...);
  }

  // "F<decimals>": `decimals` digits after the point (0 to 9; outside that range it is clamped).
  static std::string Fixed(double value, int decimals);
  // "{0:00}" for width 2: at least `width` digits, zeros in front; a minus sign stays in front of them.
  static std::string Padded(long long value, int width);
};

}  // namespace eng
