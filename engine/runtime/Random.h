// The world's seeded random generator. Ranges include both ends, as the game's rules state them
// ("a random integer from -1000 to 999").
#pragma once

#include <cstdint>
#include <random>

namespace eng {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
  void Seed(std::uint64_t seed) { engine_.seed(seed); }

  int Range(int from, int to) {
    if (to < from) std::swap(from, to);
    return std::uniform_int_distribution<int>(from, to)(engine_);
  }
  float Range(float from, float to) {
    if (to < from) std::swap(from, to);
    // uniform_real_distribution excludes its upper end; nudge it so both ends can come up.
    return std::uniform_real_distribution<float>(from, std::nextafter(to, to + 1.0f))(engine_);
  }
  float Value() { return Range(0.0f, 1.0f); }
  std::uint32_t Bits() { return static_cast<std::uint32_t>(engine_()); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace eng
