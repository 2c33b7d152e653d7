// The skin shop; the cube spawner reads the skin texture paths from it. Skin 1 only until the shop lands.
#pragma once

#include "engine/runtime/Component.h"

#include <string>
#include <vector>

namespace game {

class ShopManager : public eng::Component {
 public:
  // Texture path of skin n at index n - 1; a cube's face is path + value ("Cube/skin1/" + "256").
  std::vector<std::string> path{"Cube/skin1/"};
};

}  // namespace game
