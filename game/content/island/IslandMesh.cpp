/*
 * Merges lists of island pieces into single meshes and keeps those that belong to a scene. A
 * request for a ground or a part goes to KeptMesh, which checks it against the scene's layout and,
 * under one lock, builds the mesh the first time it is wanted. Build takes each piece's unit shape
 * from a ShapeCache, then sizes, turns and moves its vertices in that order. It touches no shared
 * state itself, so it can run while the lock is held.
 */
#include "game/content/island/IslandMesh.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/geometric.hpp>

#include <map>
#include <tuple>
#include <mutex>
#include <utility>

#include "engine/render/MeshFactory.h"
#include "game/content/island/IslandPalette.h"
#include "game/content/island/Islands.h"

namespace game {

namespace {

// The shape of a piece at unit size (its bounding box about -0.5 ... 0.5).
eng::MeshPtr UnitShape(const IslandPiece& p) {
  switch (p.shape) {
    case IslandShape::Box: return eng::MeshFactory::Box();
    // A detail of 0, the field's default, is read as unset and becomes 0.12.
    case IslandShape::Rounded: return eng::MeshFactory::RoundedCube(1.0f, p.detail > 0.0f ? p.detail : 0.12f, 2);
    case IslandShape::Cylinder: return eng::MeshFactory::Cylinder(0.5f, 1.0f, p.segments);
    // The base radius is 0.5, so a detail of 0.6 gives a top radius of 0.3.
    case IslandShape::Cone: return eng::MeshFactory::Cone(0.5f, 1.0f, p.segments, 0.5f * p.detail);
    case IslandShape::Roof: return eng::MeshFactory::Roof();
    case IslandShape::Blob: return eng::MeshFactory::Blob(0.5f, p.segments, p.detail, p.seed);
  }
  return eng::MeshFactory::Box();
}

// Shapes that do not depend on a seed are made once per build.
struct ShapeCache {
  std::map<std::tuple<int, int, float>, eng::MeshPtr> shapes;
  // The reference for a lumpy blob lasts only until the next lumpy blob is asked for, which
  // replaces `blob`; Build copies the vertices out before it calls again.
  const eng::Mesh& Get(const IslandPiece& p) {
    if (p.shape == IslandShape::Blob && p.detail > 0.0f) {
      blob = UnitShape(p);
      return *blob;
    }
    // Size, turn and paint are left out of the key because Build applies them per piece. The seed
    // is left out too, which is why lumpy blobs must not get this far.
    auto& slot = shapes[{static_cast<int>(p.shape), p.segments, p.detail}];
    if (!slot) slot = UnitShape(p);
    return *slot;
  }
  eng::MeshPtr blob;
};

glm::quat Turn(const glm::vec3& euler) {
  const glm::vec3 r = glm::radians(euler);
  // The rightmost factor acts first, which gives the order Z, X, Y.
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

struct Kept {
  std::mutex mutex;
  std::map<std::pair<int, int>, eng::MeshPtr> meshes;  // (scene, part index; -1 the ground)
};

Kept& KeptMeshes() {
  static Kept kept;
  return kept;
}

eng::MeshPtr KeptMesh(int scene, int index) {
  const IslandLayout& layout = Islands::Layout(scene);
  // Scene 0 marks the empty layout. The size is cast to int so that -1, the ground, compares as
  // less than it; unsigned, it would look huge and be refused. Returning here also keeps unknown
  // keys out of the map.
  if (layout.scene == 0 || index >= static_cast<int>(layout.parts.size())) return nullptr;
  Kept& kept = KeptMeshes();
  // Held through the build, so two threads wanting the same mesh make it once and the second
  // waits.
  std::lock_guard lock(kept.mutex);
  eng::MeshPtr& slot = kept.meshes[{scene, index}];
  if (!slot) {
    slot = index < 0 ? IslandMesh::Build(layout.ground, "Island" + std::to_string(scene))
                     : IslandMesh::Build(layout.parts[static_cast<std::size_t>(index)].pieces,
                                         "Island" + std::to_string(scene) + "/" +
                                             layout.parts[static_cast<std::size_t>(index)].name);
  }
  return slot;
}

}  // namespace

eng::MeshPtr IslandMesh::Build(const std::vector<IslandPiece>& pieces, std::string name) {
  auto mesh = std::make_shared<eng::Mesh>();
  mesh->name = std::move(name);
  ShapeCache cache;
  for (const IslandPiece& p : pieces) {
    const eng::Mesh& shape = cache.Get(p);
    const glm::quat turn = Turn(p.rotation);
    // The floor keeps the division of the normal below from dividing by zero on a flat piece.
    const glm::vec3 size = glm::max(p.size, glm::vec3(1e-4f));
    const glm::vec2 uv = IslandPalette::Uv(p.paint);
    // Shape indices start at 0, so they are shifted by the vertices already merged.
    const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
    for (const eng::Vertex& v : shape.vertices) {
      eng::Vertex out;
      out.position = p.position + turn * (v.position * size);
      // Normals are divided by the size, not multiplied, to stay perpendicular to a stretched
      // surface: at size (2, 1, 1) a normal along (1, 1, 0) becomes (0.5, 1, 0) before it is
      // normalised.
      out.normal = glm::normalize(turn * (v.normal / size));
      out.uv = uv;
      mesh->vertices.push_back(out);
    }
    for (std::uint32_t i : shape.indices) mesh->indices.push_back(base + i);
  }
  mesh->MarkChanged();
  return mesh;
}

eng::MeshPtr IslandMesh::Ground(int scene) { return KeptMesh(scene, -1); }
// A negative index is stopped here, since KeptMesh would answer -1 with the ground.
eng::MeshPtr IslandMesh::Part(int scene, int index) { return index < 0 ? nullptr : KeptMesh(scene, index); }

}  // namespace game
