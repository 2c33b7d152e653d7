// Easing curves: a function from the linear progress t in [0, 1] of a tween to the eased progress. Every
// curve gives exactly 0 at t = 0 and exactly 1 at t = 1, so a tween always lands on its end value. The back
// and elastic curves overshoot in between (values outside [0, 1]), which is what UI pops want.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace eng {

enum class Ease : std::uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  OutElastic,
  OutBounce,
};

// Eased progress for linear progress t; t is clamped to [0, 1].
float EaseValue(Ease ease, float t);

// "OutSine" <-> Ease::OutSine, for data files and logs.
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace eng
