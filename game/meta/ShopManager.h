// The skin shop; the cube spawner reads the skin texture paths from it. Skins are numbered 1 ... the
// number of names: skin n's face texture prefix is path[n - 1] (a cube's face is the prefix plus its value,
// the shop's preview the prefix plus "2"), its name names[n - 1] and its price needGold[n - 1]. Skin 1 is
// owned from the start. Owned is "skin" + n = 1; the skin in use is "currentbox".
//
// This holds the skin table, the prices and the load step. Buying and choosing (the shop panel) join it
// with that feature.
#pragma once

#include "engine/runtime/Component.h"

#include <string>
#include <vector>

namespace game {

class ShopManager : public eng::Component {
 public:
  ShopManager();  // the skin table of the content library

  std::vector<std::string> path;   // texture prefix of skin n at index n - 1
  std::vector<std::string> names;  // display name of skin n at index n - 1
  std::vector<int> needGold;       // price of skin n at index n - 1 (scene data)
  int adGiveGold = 500;            // gold of the shop's rewarded video (scene data)

  // If "currentbox" is absent: "currentbox" = 1, "skin1" = 1, "skin2" ... "skin" + (skins + 1) = 0. A
  // stored skin in use that is not an owned skin goes back to skin 1, logged.
  void OnSceneLoaded();
  // Reward of the shop's gold video. Inert until the shop lands.
  void AdBackToAddGold() {}
};

}  // namespace game
