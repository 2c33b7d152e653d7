// What the scene looks like when it is drawn: the lane's art and render settings (LaneLook), the content's
// pictures reachable by path, the UI drawn over the picture, and every Look of the world given the parts
// that draw it as it appears, wherever it sits in the hierarchy (eng::LookSystem): numbered cubes and
// previews ("Cube_High", "Cube_Mid", "Cube_Low", "Cube_VeryLow", "Cube_Preview"), the launch pad ("PoolLow",
// "PoolMid", "PoolHigh"), the aim guide ("AimLine"), merge flashes and explosions. A look of another
// material is left undrawn (the lane's solid parts, which the art stands for).
//
// Headless runs never build it: every part of the scene exists without it, and the rules do not depend on
// it. It lives as long as its world; the renderer and the content must outlive the world.
#pragma once

#include "engine/runtime/WorldSystem.h"
#include "game/scene/SceneSettings.h"

#include <memory>

namespace eng {
class Renderer;
class World;
}  // namespace eng

namespace game {

class ContentLibrary;

class SceneVisuals final : public eng::WorldSystem {
 public:
  SceneVisuals(eng::World& world, eng::Renderer& renderer, ContentLibrary& content, const SceneSettings& settings);
  ~SceneVisuals() override;

 private:
  struct Dresser;
  std::unique_ptr<Dresser> dresser_;
};

}  // namespace game
