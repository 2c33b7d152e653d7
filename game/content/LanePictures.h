// The lane's own pictures, in white so the lane look's colours theme them: "Lane/Floor", big soft tiles for
// the ground around the lane (drawn repeated), and "Lane/Tiles", the lane's 5 × 15 tiles, brighter toward
// the launcher and darker along the rails.
#pragma once

#include "engine/render/Image.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class LanePictures {
 public:
  static constexpr const char* kFloor = "Lane/Floor";
  static constexpr const char* kTiles = "Lane/Tiles";

  static const std::vector<std::string>& Paths();
  // Empty when the path is not a lane picture.
  static eng::Image Paint(std::string_view path);

 private:
  static eng::Image Floor();
  static eng::Image Tiles();
};

}  // namespace game
