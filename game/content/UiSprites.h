// The sprites a phone game's screens are made of: a rounded panel with a title ribbon, glossy pill
// buttons in four colours, the close "X", a coin, a star, a progress bar frame and fill, the video-ad
// mark, a lock and a tick, the round in-game buttons (pause, play, restart, the auto player on and off,
// the admin gear); plus two soft particle sprites for effects ("Fx/Glow", "Fx/Spark").
// Panels, buttons and bars are drawn for nine-slice stretching: Border(path) gives the slice inset in
// pixels (corners stay crisp, the middle stretches).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"
#include "game/content/CubeFaces.h"

namespace game {

class UiSprites {
 public:
  explicit UiSprites(const CubeFaces& faces) : faces_(faces) {}

  static const std::vector<std::string>& Paths();
  eng::Image Paint(std::string_view path) const;  // empty when the path is not a UI sprite
  // Nine-slice inset in pixels for stretchable sprites, 0 for the others.
  int Border(std::string_view path) const;
  // The same for sprites painted at `textureSize` (ContentOptions), for layouts made without a library.
  static int BorderFor(std::string_view path, int textureSize);

 private:
  Canvas Panel() const;
  Canvas Button(const Rgba& color) const;
  Canvas Close() const;
  Canvas CoinSprite() const;
  Canvas StarSprite() const;
  Canvas BarFrame() const;
  Canvas BarFill() const;
  Canvas Video() const;
  Canvas Lock() const;
  Canvas Tick() const;
  Canvas Ribbon() const;
  // A glossy round badge in `color` with a white glyph: pause bars, a play triangle, a circular arrow, the
  // auto player's robot, a gear.
  Canvas RoundButton(const Rgba& color, int glyph) const;
  Canvas Glow() const;
  Canvas Spark() const;

  const CubeFaces& faces_;
};

}  // namespace game
