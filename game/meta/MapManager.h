// The scene-building game's manager. Scenes are numbered 1 ... mapCount; scene n keeps its state in the
// settings store under index n - 1 ("unlockMap", "buildMap", ...). Scene 1 is owned complete; scenes 2 ...
// mapCount are unlocked by the conditions of MapUnlock and then built: every point scored while a scene is
// shown goes to its build points, and its building parts turn from grey to colour, one by one, until the
// build target is reached.
//
// This holds the scene data (names, targets, fences, the parts), the load step, the points from play and
// the build display. The scene screen (browse, choose, unlock, boosts, trials) joins it with that feature;
// it reads and drives what is here.
//
// The islands hang under `maps_Parent`: scene n's at local X 40 (n - 1), so the row at local X
// 40 - 40 × n shows scene n where the lane is. For scene n (n > 1), mapBuildCopms[n - 2] is the parent of
// its coloured parts and mapBuildCopmsNoColor[n - 2] of their grey twins, child by child in build order.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <string>
#include <vector>

namespace game {

class MapUnlock;

class MapManager : public eng::Component {
 public:
  static constexpr int kMapKeys = 100;  // unlockMap0 ... 99, buildMap0 ... 99
  static constexpr float kMapSpacing = 40.0f;

  // ---- scene data ----
  bool admin = false;      // browsing stores the shown scene as the one in use at once
  bool showMask = true;    // the build display changes the building parts
  bool unlockwAd = true;   // unlocking a scene whose condition is met asks for a rewarded video
  std::array<glm::vec4, 3> stateColor{};  // state circle: [0] locked, [1] owned or complete, [2] building
  std::vector<std::string> mapNameStr;    // scene names, index n - 1; mapCount is their number
  std::vector<int> buildSource;           // build target of scene n at index n - 1
  std::vector<int> mapWeiLanCount;        // fence of scene n at index n - 2
  std::vector<eng::ObjectRef> mapBuildCopms, mapBuildCopmsNoColor;  // scene n at index n - 2
  eng::ObjectRef maps_Parent;             // the row of islands
  eng::ObjectRef shake;                   // attention marker on the scenes button
  eng::Ref<MapUnlock> mapUnlock;
  float speed = 5.0f;

  // ---- state ----
  int mapCount = 0;
  int currentMap = 1;     // the scene in use (mirrors "currentMap")
  int currentSelect = 1;  // the scene shown, 1-based
  bool tiyanNow = false;  // a scene trial runs

  // First-run values of the scene families, "unlockMap0" = 1 on every load; the scene in use (back to 1,
  // logged, when the stored one is not an unlocked scene); the row jumps to it and its parts show its
  // build points; the attention marker.
  void OnSceneLoaded();
  // Points scored in play: added to the shown scene's build points, except in scene 1 and during a trial;
  // then its build display.
  void InGameDealSource(int source);
  // The build display of scene index + 1: its first BuildShowCount parts in colour (a part turning to
  // colour pops), the others grey. Nothing during a trial, with showMask off, or for scene 1.
  void DealTargetSelectShow(int index);
  // The row jumps to scene 1's place (an online match always plays there).
  void SetOne();
  // Only the islands of scenes `first` ... `last` are active (drawn): a jump of the row shows its scene's
  // island alone, the others being out of every camera's sight; browsing shows the two it slides between.
  void ShowIslands(int first, int last);
  // The attention marker: shown while a trial card is owned or a locked scene's condition is met.
  void DealIfShake();
  // A restart from the pause or results panel ends a scene trial (the scene screen adds its own steps).
  void Reset2() { tiyanNow = false; }

  // How many building parts the build display shows in colour for `points` of a scene whose build
  // `target` is T, with `fence` first parts (W) out of `parts` (N): up to a fifth of the target builds the
  // fence, the rest builds the other parts, and a completed scene (which stores twice its target) shows
  // them all. Never more than N, never less than 0; 0 for a target that is not above 0.
  static int BuildShowCount(int points, int target, int fence, int parts);
  // The parts of scene `scene` shown in colour now (0 for scene 1 or one without parts).
  int ColouredParts(int scene) const;

  // Rewards of the scene screen's videos. Inert until that screen lands.
  void AdBackAddUnlock10() {}  // +10 % unlock progress
  void AdBackBuild10() {}      // +10 % build progress
  void UnlockAdBack() {}       // the scene unlocked

 private:
  void JumpTo(int scene);
  void Pop(eng::Transform& part, const glm::vec3& own);
  std::vector<std::vector<glm::vec3>> partScale_;  // each part's own scale, scene n at index n - 2
};

}  // namespace game
