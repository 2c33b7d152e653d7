// Builds the one scene of the game into a world, as an editor would hold it: the lane (floor "Ground", side
// and end walls, the red-line trigger "red"), the launcher pivot and holder, the pools of cubes and effects,
// the next-cube holder, the play camera, the aim guide, the UI canvas with the HUD (HudLayout), the
// launch-pool decoration, the managers, and the templates (numbered cube at four quality levels, preview,
// effects).
//
//     eng::World world({.seed = 7});
//     game::Prefs::Bind(store.get());
//     game::GameManager& gm = game::GameScene::Build(world, settings);
//     game::GameScene::StartEndless(gm);
#pragma once

#include "game/scene/SceneSettings.h"

#include <string>

namespace eng {
class BoxCollider;
class GameObject;
class Rigidbody;
class Transform;
class World;
}  // namespace eng

namespace game {

class GameManager;

class GameScene {
 public:
  // Template names.
  static constexpr const char* kCubeHigh = "CellBox_High";
  static constexpr const char* kCubeMid = "CellBox_Mid";
  static constexpr const char* kCubeLow = "CellBox_Low";
  static constexpr const char* kCubeVeryLow = "CellBox_VeryLow";
  static constexpr const char* kCubePreview = "CellBox_Preview";
  static constexpr const char* kFlash = "FlashPartical";
  static constexpr const char* kExplosion = "BombParticale";
  // Look of the red line's flash (GameManager::flashRedLine), a band over the line.
  static constexpr const char* kRedLineFlash = "RedLineFlash";

  // Builds the scene into an empty world, runs the controller's scene-load step and returns it. The settings
  // store must be bound (Prefs::Bind) before.
  static GameManager& Build(eng::World& world, const SceneSettings& settings);

  // The body of a numbered cube (and of the obstacles, built alike): a rigid body with the scene's cube
  // physics, a solid box and a trigger box slightly larger, as the cube's contact rule needs.
  struct CubeBody {
    eng::Rigidbody* rb;
    eng::BoxCollider* solid;
    eng::BoxCollider* trigger;
  };
  static CubeBody AddCubeBody(eng::GameObject& object, const SceneSettings& settings);

  // Starts an endless or a projectile session straight from the scene's load, as the menu's buttons do
  // (ModeManager's entries) but without the camera's move in: a start for tests, bots and --mode.
  static void StartEndless(GameManager& gm);
  static void StartWater(GameManager& gm);
};

}  // namespace game
