// The scene-load steps of the persisted state, sound and scoring pieces, in the one order that gives a
// fresh install its intended first screen (docs/persisted-state.md):
//
//   1 SaveManager      first-run values, tutorial flags included ("inlevel" = 1)
//   2 Device           screen class
//   3 AudioManager     start-up repair through "fcn", then "music" applied (already 1 on a fresh install)
//   4 MapManager       scene families; "unlockMap0" = 1
//   5 ShopManager      skins
//   then the controller's own load step (GameManager::OnSceneLoaded), which finds "inlevel" = 1 and so does
//   not drop a new player into level mode.
//
// Build adds the SaveManager and MapManager and runs steps 1 to 5; the scene builder calls it once
// everything else (the HUD included) is wired, just before the controller's load step.
#pragma once

namespace eng {
class World;
}

namespace game {

class GameManager;

class LoadOrder {
 public:
  static void Build(eng::World& world, GameManager& gm);
};

}  // namespace game
