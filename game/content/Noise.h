// Smooth value noise for procedural textures (wood grain, brushed metal, ice): deterministic, so every
// run paints the same pixels.
#pragma once

#include <cmath>
#include <cstdint>

namespace game {

inline float Hash2(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xffffff) / 16777215.0f;
}

// Value noise in [0, 1] with a smooth (quintic) blend between lattice points one unit apart.
inline float ValueNoise(float x, float y, std::uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const float tx = x - fx, ty = y - fy;
  const float sx = tx * tx * tx * (tx * (tx * 6 - 15) + 10), sy = ty * ty * ty * (ty * (ty * 6 - 15) + 10);
  const float a = Hash2(ix, iy, seed), b = Hash2(ix + 1, iy, seed);
  const float c = Hash2(ix, iy + 1, seed), d = Hash2(ix + 1, iy + 1, seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Three octaves of value noise, in [0, 1].
inline float Fbm(float x, float y, std::uint32_t seed) {
  return (ValueNoise(x, y, seed) * 0.57f + ValueNoise(x * 2.1f, y * 2.1f, seed + 1) * 0.29f +
          ValueNoise(x * 4.3f, y * 4.3f, seed + 2) * 0.14f);
}

}  // namespace game
