// The main menu's part of the scene, as an editor would hold it: the menu's camera rig (cam1) with its
// "in" move onto the play camera (cam2), the menu canvas (MenuLayout), the dialogs over it (MenuDialogs),
// the menu manager, and every reference of the mode switch and the scene screen.
//
//   rig pose   the menu sees the whole island of the scene in use with the lane on it, from farther out
//              (kZoom times the play camera's size), tilted a little towards the horizon (kTilt degrees)
//              and moved along the camera's up (kLift), so the island sits between the title and the
//              buttons, and follows the screen's shape (MenuRig); "in" glides it onto the play camera in
//              kMoveSeconds, following that camera as it settles, and "in" = false glides it back
//
//     game::MenuScene::Build(world, canvas, gm, mode, settings, red);   // by GameScene::Build
#pragma once

#include "game/scene/SceneSettings.h"

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace game {

class GameManager;
class MenuManager;
class ModeManager;

class MenuScene {
 public:
  static constexpr float kZoom = 1.9f;
  static constexpr float kLift = 9.0f;   // world units along the camera's up
  static constexpr float kTilt = -4.0f;  // degrees about the camera's right
  static constexpr float kMoveSeconds = 0.5f;

  // Builds the menu's part of the scene under `canvas` and wires `mode`; `red` is the red line. Runs the menu manager's load step; the mode switch's runs with the controller's.
  static MenuManager& Build(eng::World& world, eng::GameObject& canvas, GameManager& gm, ModeManager& mode,
                            const SceneSettings& settings, eng::GameObject& red);
};

}  // namespace game
