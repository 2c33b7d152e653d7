// The main menu's pictures: the title logo (three tumbling cubes over the game's name), the round badges
// of the mode buttons (endless, projectile, level, online), of the menu's entries (skin shop, lucky wheel,
// scenes) and of the sound and vibration switches in both states, the home and back glyphs of the buttons
// that lead to the menu, and the small red attention dot.
//
//   "Menu/Title"                               1024 x 512 (4 : 2 of the texture size), transparent
//   "Menu/Endless", "Menu/Water", "Menu/Level", "Menu/Online"
//   "Menu/Shop", "Menu/Wheel", "Menu/Scenes"
//   "Menu/SoundOn", "Menu/SoundOff", "Menu/VibrateOn", "Menu/VibrateOff"
//   "Menu/Home", "Menu/Back", "Menu/Dot"       square badges of the texture size, with a drop shadow
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"
#include "game/content/CubeFaces.h"

namespace game {

class MenuArt {
 public:
  // The game's name on the title.
  static constexpr const char* kTitle = "方块射击";

  explicit MenuArt(const CubeFaces& faces) : faces_(faces) {}

  static const std::vector<std::string>& Paths();
  // The picture at `path`; an empty image when the path is not one of the menu's.
  eng::Image Paint(std::string_view path) const;

 private:
  Canvas Title() const;
  // A round badge in `color` with a white glyph: see the cases in MenuArt.cpp.
  Canvas Badge(const Rgba& color, std::string_view glyph) const;
  Canvas Dot() const;

  const CubeFaces& faces_;
};

}  // namespace game
