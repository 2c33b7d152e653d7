// The plan of one scene's island: what stands where, in plain numbers, before any mesh exists.
//
// An island is made of pieces (a box, a cylinder, a roof, a blob ...), each with a place, a size, a turn
// and a paint (a slot of its island's palette, IslandPalette.h). The pieces of the ground and its
// decoration are always shown in colour; the building parts (houses, towers, the fence) change one by one
// from their grey twin to colour as the scene is built. A part's pieces are placed relative to the part's
// origin, the middle of its footprint on the ground, so a part can pop from there.
//
// The island's frame is the lane's: X across (the lane spans -10 ... 10), Y up (the ground's top is just
// below 0), Z along (the launcher end near 0, the lane's far end at -46, the village beyond it).
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace game {

enum class IslandShape : std::uint8_t {
  Box,       // sharp edges
  Rounded,   // a rounded box
  Cylinder,  // upright; `segments` around
  Cone,      // upright; `detail` is the top radius over the base radius (0 = pointed)
  Roof,      // a gable roof, ridge along the piece's X
  Blob,      // a lumpy ball; `detail` is the lumpiness (0 ... 0.5), `seed` the lumps
};

struct IslandPiece {
  IslandShape shape = IslandShape::Box;
  glm::vec3 position{0.0f};  // of the piece's centre
  glm::vec3 size{1.0f};      // the extent of its bounding box: width (X), height (Y), depth (Z)
  glm::vec3 rotation{0.0f};  // Euler degrees, applied about Z, then X, then Y (the engine's order)
  int paint = 0;             // palette slot
  int segments = 12;         // around a cylinder or cone; a blob's bands from pole to pole
  float detail = 0.0f;
  std::uint32_t seed = 0;
};

struct IslandPart {
  std::string name;          // "Fence1", "House2", ... unique on its island
  glm::vec3 position{0.0f};  // the part's origin in the island's frame
  std::vector<IslandPiece> pieces;  // relative to the origin
};

struct IslandLayout {
  int scene = 1;              // 1-based
  std::string theme;          // "meadow village", "harbour", ...
  std::vector<IslandPiece> ground;  // the island itself and its decoration
  std::vector<glm::vec4> land;      // its lobes of land: ellipses of centre (x, z) and radii (z, w)
  std::vector<IslandPart> parts;    // in build order
  int fence = 0;              // how many first parts are the fence
};

}  // namespace game
