// The row of islands the scenes of the building game stand on, as an editor would hold it: `maps_Parent`
// with scene n's island at local X 40 (n - 1), each island its ground ("Ground") and, for scenes 2 ...,
// its building parts twice, in build order: coloured under "Build" and grey under "BuildGrey". Every
// drawn piece is an object with a look (material "Island/<n>/Ground" or "Island/<n>/Part/<i>", texture
// the island's palette or its grey twin); the objects exist headless, their meshes only where the world
// is drawn (IslandLook).
#pragma once

#include "engine/runtime/Handle.h"

#include <vector>

namespace eng {
class World;
}

namespace game {

struct IslandRow {
  eng::ObjectRef maps_Parent;
  std::vector<eng::ObjectRef> coloured, grey;  // the parts' parents, scene n at index n - 2

  // Builds the islands of scenes 1 ... `scenes` (at most the islands there are).
  static IslandRow Build(eng::World& world, int scenes);
};

}  // namespace game
