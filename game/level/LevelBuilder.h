// Builds a level of the table into the scene: the cubes and obstacle cubes stacked in their columns at the
// far end of the lane, a target cell per target in the level HUD, the step counter, and the values the
// launcher must not offer during the level (`excString`). All of it works on the controller's fields, as
// the controller's level operations: SpawnCubeByData at every level start, BuildLevel for one record.
//
//     column c (1..14) stacks from slot 0 upward, largest code first, slot j at
//     spawnPos[c - 1] + (0, j x 2.5 - 0.5, 0) in the shooting pool's space (ListPosition::DealHight)
#pragma once

#include <glm/vec3.hpp>

#include <string>

namespace game {

class GameManager;

class LevelBuilder {
 public:
  // The level title and the level "mlevel" names. A number outside the table builds the nearest level (the
  // stored number is left as it is); without a table nothing is built and "数据不存在" is logged.
  static void SpawnCubeByData(GameManager& gm);
  // One record: `data` is its cube list, `aim` its target list, `step` its shots.
  static void BuildLevel(GameManager& gm, const std::string& data, const std::string& aim, int step);
  // One coded cube at `position` in the shooting pool's space; codes above 9999 are obstacles.
  static void RealSpawnInPos(GameManager& gm, int size, const glm::vec3& position);
  static void SpawnDifferentBox(GameManager& gm, int id, const glm::vec3& position);

  // The level played for the stored number `mlevel` in a table of `count` levels: the nearest one.
  static int LevelNumber(int mlevel, int count);

 private:
  static void LayOutTargets(GameManager& gm);
};

}  // namespace game
