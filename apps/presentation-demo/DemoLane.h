// The 3D half of the presentation demo, on the game's own lane look (game::LaneLook, drawn by
// game::SceneVisuals): the launch pad and a dozen glossy cubes of different values, each wearing one of the
// six skins (cubes are objects with a look, dressed as the game's are), a shot counter lying on the lane and
// particle bursts (merge flashes, a celebration).
#pragma once

#include <string>
#include <vector>

#include "engine/render/MeshFactory.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/World.h"
#include "game/scene/SceneSettings.h"

namespace demo {

struct LaneCube {
  eng::ObjectRef object;
  int value = 2;
  int skin = 0;  // index into game::ContentLibrary::Skins()
  float size = 1.0f;
};

class DemoLane {
 public:
  // Builds the launch pad and `cubeCount` cubes (at least one, on the launcher) into `world`.
  DemoLane(eng::World& world, const game::SceneSettings& settings, int cubeCount, eng::CubeQuality quality);

  const std::vector<LaneCube>& cubes() const { return cubes_; }
  // A merge on cube `index`: the cube pops and a flash in its value's colour bursts from it.
  void Merge(std::size_t index);
  // Confetti over the lane (a revive, a new best).
  void Celebrate();
  // The shot counter lying on the lane: "已发射{n}次".
  void SetShots(int shots);

 private:
  void AddCube(int value, int skin, glm::vec3 at, float yaw);

  eng::World& world_;
  std::string cubeMaterial_;  // the look of the cubes: "Cube_" + quality
  std::vector<LaneCube> cubes_;
  std::vector<eng::ObjectRef> flashes_;
  std::size_t nextFlash_ = 0;
  eng::ObjectRef party_;
  eng::ObjectRef counter_;
};

// Edge length of a cube of `value` (2 → 2.1, each doubling a little larger).
float CubeSize(int value);

}  // namespace demo
