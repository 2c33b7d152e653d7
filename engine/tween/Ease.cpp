/*
 * Turns linear progress into eased progress by closed formulas and translates curves to and from
 * their names. EaseValue settles both ends first, so the formulas see only values strictly between
 * 0 and 1. A new curve needs its enum value, a case in EaseValue and a row in kNames; without the
 * row EaseName reports it as Linear and EaseFromName cannot find it.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace eng {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;  // the classic overshoot of about 10%

// Four parabolas that meet at height 1. As n is d squared, the first reaches 1 at t = 1/d; the
// others dip to 0.75, 0.9375 and 0.984375 and come back to 1, the last one at t = 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

struct Named {
  Ease ease;
  std::string_view name;
};
constexpr std::array<Named, 15> kNames{{
    {Ease::Linear, "Linear"},       {Ease::InSine, "InSine"},         {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"}, {Ease::InQuad, "InQuad"},         {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"}, {Ease::InCubic, "InCubic"},       {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"}, {Ease::InBack, "InBack"},       {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"}, {Ease::OutElastic, "OutElastic"}, {Ease::OutBounce, "OutBounce"},
}};

}  // namespace

float EaseValue(Ease ease, float t) {
  // The ends are exact for every curve, so a finished tween sits on its end value.
  if (!(t > 0.0f)) return 0.0f;  // also catches NaN
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine: return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    // The second half is the first one turned about the middle: 0.25 gives 0.125 and 0.75 gives
    // 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { const float u = 1.0f - t; return 1.0f - u * u * u; }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      const float u = 1.0f - t;
      return 1.0f - 4.0f * u * u * u;
    }
    // Dips below 0 before it rises: t = 0.5 gives about -0.088. OutBack is its mirror image and
    // gives about 1.088 there.
    case Ease::InBack: return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutBack: { const float u = t - 1.0f; return 1.0f + u * u * ((kBack + 1.0f) * u + kBack); }
    case Ease::InOutBack: {
      // Each half is a back curve at half the time and half the height, so the overshoot factor is
      // raised to make up for the halving. Both halves give 0.5 at t = 0.5.
      constexpr float s = kBack * 1.525f;
      const float u = 2.0f * t;
      if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
      const float v = u - 2.0f;
      return 0.5f * (v * v * ((s + 1.0f) * v + s) + 2.0f);
    }
    case Ease::OutElastic: {
      constexpr float period = 0.3f;
      // A sine around 1 whose swing fades with the power of two: t = 0.15 gives about 1.35. At t =
      // 1 the formula would still be about 0.0005 off, which the early return above avoids.
      return std::pow(2.0f, -10.0f * t) * std::sin((t - period / 4.0f) * (2.0f * kPi) / period) + 1.0f;
    }
    case Ease::OutBounce: return OutBounce(t);
  }
  return t;
}

std::string_view EaseName(Ease ease) {
  for (const Named& n : kNames) {
    if (n.ease == ease) return n.name;
  }
  return "Linear";
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (const Named& n : kNames) {
    if (n.name == name) return n.ease;
  }
  return std::nullopt;
}

}  // namespace eng
