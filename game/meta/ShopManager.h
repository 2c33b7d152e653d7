// The skin shop; the cube spawner reads the skin texture paths from it. For now: the skin paths and the
// shop's first-run keys ("currentbox" = 1, skin 1 owned, the others not). Buying and choosing join it with
// the shop feature.
#pragma once

#include "engine/runtime/Component.h"

#include <string>
#include <vector>

namespace game {

class ShopManager : public eng::Component {
 public:
  // Texture path of skin n at index n - 1; a cube's face is path + value ("Skin/Classic/" + "256").
  std::vector<std::string> path{"Skin/Classic/"};

  // If "currentbox" is absent: "currentbox" = 1, "skin1" = 1, "skin2" ... "skin" + (skins + 1) = 0.
  void OnSceneLoaded();
  // Reward of the shop's gold video. Inert until the shop lands.
  void AdBackToAddGold() {}
};

}  // namespace game
