// The world's seeded random generator. Ranges include both ends, as the game's rules state them
// ("a random integer from -1000 to 999").
//
// The same seed gives the same numbers on every platform: the bits come from std::mt19937_64, which the
// standard defines exactly, but its distributions are each library's own (GCC's and LLVM's draw different
// numbers from the same bits), so the two ranges are written out here. They compute what GCC's
// uniform_int_distribution and uniform_real_distribution compute for this engine, so desktop runs kept
// their numbers when the browser build came.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <utility>

#include <glm/vec3.hpp>

namespace eng {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
  void Seed(std::uint64_t seed) { engine_.seed(seed); }

  int Range(int from, int to) {
    if (to < from) std::swap(from, to);
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(to) - from) + 1;
    return static_cast<int>(from + static_cast<std::int64_t>(Below(span)));
  }
  float Range(float from, float to) {
    if (to < from) std::swap(from, to);
    // A draw in [0, 1) scaled onto [from, to]: the upper end is nudged so both ends can come up.
    float unit = static_cast<float>(engine_()) / 18446744073709551616.0f;  // 2^64
    if (unit >= 1.0f) unit = std::nextafter(1.0f, 0.0f);
    const float upper = std::nextafter(to, to + 1.0f);
    return unit * (upper - from) + from;
  }
  float Value() { return Range(0.0f, 1.0f); }
  // A vector of three draws from [from, to], each as Range draws it. z is drawn first, then y, then x: the
  // order the desktop build's compiler evaluated a constructor's three draws in (that order is the
  // compiler's choice, and the browser's compiler chooses the other one), so every build draws the same
  // vector from the same seed and desktop runs keep their numbers.
  template <class T>
  glm::vec3 Vector(T from, T to) {
    const auto z = static_cast<float>(Range(from, to));
    const auto y = static_cast<float>(Range(from, to));
    const auto x = static_cast<float>(Range(from, to));
    return {x, y, z};
  }
  std::uint32_t Bits() { return static_cast<std::uint32_t>(engine_()); }

 private:
  // Uniform in [0, span), span > 0: Lemire's nearly divisionless method (the high word of draw * span,
  // redrawn in the rare biased cases).
  std::uint64_t Below(std::uint64_t span) {
    std::uint64_t high = 0;
    std::uint64_t low = Multiply(engine_(), span, high);
    if (low < span) {
      const std::uint64_t threshold = (0 - span) % span;
      while (low < threshold) low = Multiply(engine_(), span, high);
    }
    return high;
  }
  // The 128-bit product a * b: returns the low word, the high one in `high`.
  static std::uint64_t Multiply(std::uint64_t a, std::uint64_t b, std::uint64_t& high) {
    const std::uint64_t a0 = a & 0xffffffffu, a1 = a >> 32, b0 = b & 0xffffffffu, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
    high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
    return (middle << 32) | (p00 & 0xffffffffu);
  }

  std::mt19937_64 engine_;
};

}  // namespace eng
