// Builds the meshes the game draws: rounded cubes at a few quality levels, boxes, planes, quads and lines,
// and the round shapes scenery is made of (cylinders, cones, gable roofs, blobs).
//
// Face layout of cubes and boxes (the same for every quality): each of the six faces carries the whole
// face picture, upright when the face is seen from outside by a camera whose up is the world's +Y (side
// faces) or, for the top face, by a camera looking down the lane (−Z) from above; the bottom face is the top
// face turned over. Cameras follow the engine's convention (they look along their +Z, their +X is screen
// right), so a face's picture runs along (normal × up).
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

#include "engine/render/Mesh.h"

namespace eng {

// Quality levels of the numbered cube, lowest first. The game picks one by frame rate.
enum class CubeQuality { VeryLow, Low, Mid, High };

struct MeshFactory {
  // A cube of edge `size` centred on the origin whose edges and corners are rounded with radius
  // `roundness` × size (0 … 0.5). `bevelSegments` segments make each quarter-round edge (1 is a chamfer).
  static MeshPtr RoundedCube(float size = 1.0f, float roundness = 0.12f, int bevelSegments = 4);
  static MeshPtr RoundedCube(CubeQuality quality, float size = 1.0f, float roundness = 0.12f);
  static int BevelSegments(CubeQuality quality);  // 1, 2, 3, 4

  // A box with sharp edges and the same face layout.
  static MeshPtr Box(const glm::vec3& size = glm::vec3(1.0f));
  // A flat plane in XZ facing +Y, `size` along X and Z, the picture repeated `uvRepeat` times.
  static MeshPtr Plane(const glm::vec2& size = glm::vec2(10.0f), const glm::vec2& uvRepeat = glm::vec2(1.0f),
                       int subdivisions = 1);
  // A quad in XY facing −Z (seen by a camera looking along +Z), centred, `size` wide and high.
  static MeshPtr Quad(const glm::vec2& size = glm::vec2(1.0f));
  // A flat strip `width` wide along the points, facing +Y (an aim line on the floor). The picture runs
  // across the strip in u and along it in v, repeating every `uvLength` world units.
  static MeshPtr FlatRibbon(const std::vector<glm::vec3>& points, float width, float uvLength = 1.0f);
  // Line segments (drawn unlit): points[0]-points[1], points[1]-points[2], ... (`closed` joins the ends).
  static MeshPtr LineStrip(const std::vector<glm::vec3>& points, bool closed = false);

  // Scenery shapes. Each is a closed surface centred on the origin, upright along +Y, its height running
  // from -height/2 to +height/2, with normals pointing out. A shape with fewer than 8 segments around is
  // faceted (a hexagonal tower, a four-sided pyramid); with more its sides are shaded smooth. Their pictures
  // wrap around the sides (u once around from +X, v from top to bottom) and lie flat on the caps.
  //
  // An upright cylinder of `radius` and `height`; 3 ... 128 segments around. The first corner of a faceted
  // shape sits half a segment past +X, so four segments make a square standing square to the axes.
  static MeshPtr Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16);
  // A cone of base `radius` and `height`; a `topRadius` above 0 cuts it flat there (a frustum, capped).
  static MeshPtr Cone(float radius = 0.5f, float height = 1.0f, int segments = 16, float topRadius = 0.0f);
  // A gable roof: a triangular prism over a `size.x` × `size.z` base with its ridge along X at the top,
  // `size.y` above the base. Flat faces: two slopes, two gable ends, the underside.
  static MeshPtr Roof(const glm::vec3& size = glm::vec3(1.0f));
  // A lumpy ball (a bush, a cloud, a rock): a sphere of `radius` with `rings` bands from pole to pole
  // (3 ... 64) whose surface is pushed in and out by up to `lumpiness` × radius (0 ... 0.5), the same
  // lumps for the same `seed`. Smooth normals of the lumpy surface.
  static MeshPtr Blob(float radius = 0.5f, int rings = 8, float lumpiness = 0.0f, std::uint32_t seed = 0);
};

}  // namespace eng
