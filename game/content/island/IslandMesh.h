// Turns island pieces into meshes: every piece is its mesh factory shape moved, turned and sized into
// place, all merged into one mesh per group (the ground, each building part), with every vertex carrying
// the texture coordinate of its paint in the island's palette (IslandPalette.h). So the ground of an
// island is one draw, a part and its grey twin share one mesh, and nothing is made until something draws.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Mesh.h"
#include "game/content/island/IslandLayout.h"

namespace game {

class IslandMesh {
 public:
  // One mesh of `pieces` (made now, not kept).
  static eng::MeshPtr Build(const std::vector<IslandPiece>& pieces, std::string name);

  // The ground of scene `scene`, and its building part `index` (0-based, build order), made on first use
  // and kept for the process (safe from any thread); null for a scene or part that does not exist.
  static eng::MeshPtr Ground(int scene);
  static eng::MeshPtr Part(int scene, int index);
};

}  // namespace game
