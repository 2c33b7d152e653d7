// The projectile mode's pieces of the scene: the nozzle "waterFrie" on the launch pad (hidden until a
// volley shows it), the volley's launch point "initFirePoint" it carries, and the mode's session part
// (WaterMode), added to the controller's hooks. The nozzle's look is "Nozzle".
#pragma once

namespace eng {
class World;
}

namespace game {

class GameManager;
struct SceneSettings;

class WaterLayout {
 public:
  static void Build(eng::World& world, GameManager& gm, const SceneSettings& settings);
};

}  // namespace game
