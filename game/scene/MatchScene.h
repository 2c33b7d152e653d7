// The online matches' part of the scene: what an editor would hold for them.
//
//   selfScene        the own lane's art (drawn worlds; the lane's solid parts stay in every mode)
//   enemyScene       the opponent's lane as the mirror shows it: its art under an object at (0, 0, -92)
//                    turned half a turn, and its launch pad; shown in the two-scene match with mirroring
//   enemyCellPool    where the opponent's mirror cubes go, at (0, 0, -92) turned half a turn
//   bothScene        the shared board of the same-scene match: the opponent's end wall at z = -32.88 (the
//                    own back wall mirrored), its art and the opponent's launch pad
//   netCellTransform the shared board's container at the origin (also `shootPoolSame`)
//   firePointSame    the same-scene launcher pivot, where the own launcher is, with its aim guide
//   oneSceneInitPos  the opening marker at the board's centre, turned so that a layout's two coordinates
//                    run across and along the lane
//   templates        "CellBoxSync" (a mirror cube: kinematic, no label, layer "EnemyMirror") and
//                    "CellBoxSame" (a shared-board cube)
//   components       NetMain, MetaGameController with the registry, ScoreMatch, TurnMatch; the two match
//                    parts and NetMain join the controller's session parts
//
// MatchPanels builds the match's screens; both are wired by GameScene.
#pragma once

#include "game/scene/SceneSettings.h"

namespace eng {
class World;
}

namespace game {

class GameManager;
class ModeManager;
class NetMain;

class MatchScene {
 public:
  static constexpr const char* kMirrorCube = "CellBoxSync";
  static constexpr const char* kSameCube = "CellBoxSame";
  static constexpr const char* kSelfScene = "selfScene";
  static constexpr const char* kEnemyScene = "enemyScene";
  static constexpr const char* kBothScene = "bothScene";

  // Builds the match's objects, templates and components and wires the controller and the mode switch;
  // returns the online session.
  static NetMain& Build(eng::World& world, const SceneSettings& settings, GameManager& gm, ModeManager& mode);
};

}  // namespace game
