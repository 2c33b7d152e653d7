// The scene-building game's manager. For now it holds what play needs: its first-run keys, the scene on
// show, the trial flag, and the points scored in play going to the shown scene's build progress. The scene
// screen (browse, unlock, boosts, trials, build display) joins it with that feature.
#pragma once

#include "engine/runtime/Component.h"

namespace game {

class MapManager : public eng::Component {
 public:
  static constexpr int kMapKeys = 100;  // unlockMap0 ... 99, buildMap0 ... 99

  int currentSelect = 1;  // the scene shown, 1-based
  bool tiyanNow = false;  // a scene trial runs

  // First-run values of the scene families, "unlockMap0" = 1 on every load, the shown scene = "currentMap".
  void OnSceneLoaded();
  // Points scored in play: added to the shown scene's build points, except in scene 1 and during a trial.
  void InGameDealSource(int source);

  // How many building parts the build display shows in colour for `points` of a scene whose build
  // `target` is T, with `fence` first parts (W) out of `parts` (N): up to a fifth of the target builds the
  // fence, the rest builds the other parts, and a completed scene (which stores twice its target) shows
  // them all. Never more than N, never less than 0; 0 for a target that is not above 0.
  static int BuildShowCount(int points, int target, int fence, int parts);

  // Rewards of the scene screen's videos. Inert until that screen lands.
  void AdBackAddUnlock10() {}  // +10 % unlock progress
  void AdBackBuild10() {}      // +10 % build progress
  void UnlockAdBack() {}       // the scene unlocked
};

}  // namespace game
