// What the scene looks like in a window: the lane's art (floor, rails, red line, launcher pad, launch-pool
// ring), and, once a frame, renderers for the objects the rules create (cubes by their Look, the preview,
// the aim guide, merge flashes and explosions), the camera taken from the play camera's settings, and the HUD
// lines drawn over the picture. Headless runs never build it; the rules do not depend on it.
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
class GameManager;

class SceneVisuals final : public eng::WorldSystem {
 public:
  // Adds the static art to the scene and registers the content library's pictures with the renderer.
  SceneVisuals(eng::World& world, eng::Renderer& renderer, ContentLibrary& content, GameManager& gm,
               const SceneSettings& settings);
  ~SceneVisuals() override;

  // Step 5: gives new objects their renderers and brings textures, visibility and the camera up to date.
  void OnLateFrame(eng::World& world) override;

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace game
