// The props' part of the scene: the bomb and universal-cube templates, the props' components next to the
// prop manager (the launcher's props, the clear card, the opening skills) with the controller's references
// to them, the prop manager's settings, and their panels and HUD pieces (CardPanelLayout, PoolOfferLayout,
// SkillPanelLayout, PropHudLayout).
//
//   bomb           label "Bomb"; the body of a 2-cube (its boxes are a 2-cube's in the world once the bomb
//                  has grown to its scale of 4), the face "Cube/Bomb", the blast range (a BombCheck box trigger
//                  of props.blastSize world units) and the explosion effect, both hidden until it goes off
//   universal cube a numbered cube of value 2 (label "2", id 2) wearing the face "Cube/Wan"
#pragma once

#include "game/scene/SceneSettings.h"

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace game {

class GameManager;
class PropManager;

class PropScene {
 public:
  static constexpr const char* kBomb = "Bomb";
  static constexpr const char* kWanCube = "WanCube";

  static void RegisterTemplates(eng::World& world, const SceneSettings& settings);
  // `ingameUI` is the in-game HUD's root.
  static void Build(eng::World& world, eng::GameObject& canvas, eng::GameObject& ingameUI, GameManager& gm,
                    PropManager& props, const SceneSettings& settings);
};

}  // namespace game
