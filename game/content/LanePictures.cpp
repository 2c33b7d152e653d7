#include "game/content/LanePictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game {

namespace {

// A white picture whose brightness `shade(x, y)` gives.
template <typename Shade>
eng::Image Greyscale(int w, int h, Shade shade) {
  eng::Image img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const auto k = static_cast<std::uint8_t>(std::clamp(shade(x, y), 0.0f, 1.0f) * 255.0f);
      std::uint8_t* p = img.At(x, y);
      p[0] = p[1] = p[2] = k;
      p[3] = 255;
    }
  }
  return img;
}

// Distance of (u, v) outside a rounded square tile of half-size `half` and corner `radius`, as grout 0 … 1.
float Grout(float u, float v, float half, float radius, float sharpness) {
  const float qx = std::max(std::abs(u) - half, 0.0f), qy = std::max(std::abs(v) - half, 0.0f);
  const float d = std::sqrt(qx * qx + qy * qy) - radius;
  return std::clamp(d * sharpness + 0.5f, 0.0f, 1.0f);
}

// Position -1 … 1 across the tile of `n` pixels that pixel `i` falls in.
float Unit(int i, int n) { return (static_cast<float>(i % n) + 0.5f) / static_cast<float>(n) * 2.0f - 1.0f; }

}  // namespace

const std::vector<std::string>& LanePictures::Paths() {
  static const std::vector<std::string> paths{kFloor, kTiles};
  return paths;
}

eng::Image LanePictures::Paint(std::string_view path) {
  if (path == kFloor) return Floor();
  if (path == kTiles) return Tiles();
  return {};
}

eng::Image LanePictures::Floor() {
  return Greyscale(128, 128, [](int x, int y) {
    const float u = Unit(x, 128), v = Unit(y, 128);
    return 1.0f - 0.09f * Grout(u, v, 0.8f, 0.12f, 28.0f) + 0.03f * (1.0f - v);
  });
}

eng::Image LanePictures::Tiles() {
  const int w = 320, h = 960, tile = 64;
  return Greyscale(w, h, [&](int x, int y) {
    const float u = Unit(x, tile), v = Unit(y, tile);
    const float grout = Grout(u, v, 0.78f, 0.14f, 26.0f);
    const float along = static_cast<float>(y) / static_cast<float>(h);  // 0 far end, 1 launcher
    const float edge = std::abs(static_cast<float>(x) / static_cast<float>(w) * 2.0f - 1.0f);
    const float band = std::clamp((edge - 0.86f) * 12.0f, 0.0f, 1.0f);
    // Each tile catches a little light on its far edge.
    return 0.86f + 0.14f * along - 0.08f * grout - 0.10f * band + 0.035f * (1.0f - v) * (1.0f - grout);
  });
}

}  // namespace game
