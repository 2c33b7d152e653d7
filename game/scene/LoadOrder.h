// The scene-load steps of the persisted state, sound and scoring pieces, in the one order that gives a
// fresh install its intended first screen (docs/persisted-state.md):
//
//   1 SaveManager      first-run values, tutorial flags included ("inlevel" = 1)
//   2 Device           screen class
//   3 AudioManager     start-up repair through "fcn", then "music" applied (already 1 on a fresh install)
//   4 MapManager       scene families; "unlockMap0" = 1
//   5 ShopManager      skins
//   6 NetworkTime      "loginTimeSpan"; the day's read starts on a worker
//   7 LuckyRoll        "roll", the free-spin check, a prize left pending
//   then the controller's own load step (GameManager::OnSceneLoaded), which finds "inlevel" = 1 and so does
//   not drop a new player into level mode.
//
// Build adds the SaveManager (and a bare MapManager where MetaScene made none) and runs steps 1 to 7; the
// scene builder calls it once everything else (the HUD included) is wired, just before the controller's
// load step.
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
