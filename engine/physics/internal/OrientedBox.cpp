/*
 * Separating-axis overlap, point containment and ray entry for a rotated box. All three tests
 * project the offset between centres, or from the centre to a point, onto the box's axes and
 * compare the results with the half extents. The ray test calls the containment test first, so its
 * slab loop only handles origins outside the box.
 */
#include "engine/physics/internal/OrientedBox.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace eng {

// The rotation must be a unit quaternion: the tests use the columns of axes_ as unit vectors,
// without normalizing them.
OrientedBox::OrientedBox(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents)
    : center_(center), rotation_(rotation), half_(halfExtents), axes_(glm::mat3_cast(rotation)) {}

bool OrientedBox::Overlaps(const OrientedBox& b) const {
  // Gottschalk's separating-axis test. R expresses b's axes in a's frame; the epsilon keeps nearly
  // parallel edges from producing a false separating axis out of rounding noise.
  constexpr float kEps = 1e-6f;
  float R[3][3];
  float absR[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      R[i][j] = glm::dot(axes_[i], b.axes_[j]);
      absR[i][j] = std::abs(R[i][j]) + kEps;
    }
  }
  const glm::vec3 d = b.center_ - center_;
  const float t[3] = {glm::dot(d, axes_[0]), glm::dot(d, axes_[1]), glm::dot(d, axes_[2])};
  const float* ea = &half_.x;
  const float* eb = &b.half_.x;

  for (int i = 0; i < 3; ++i) {  // a's face axes
    // Half the length of b's shadow on a's axis i. With half extents 1 and 1 and parallel axes, a
    // gap appears once the centres are more than about 2 apart.
    const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (std::abs(t[i]) > ea[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {  // b's face axes
    const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    const float tj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
    if (std::abs(tj) > ra + eb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {  // edge-edge cross products
    const int i1 = (i + 1) % 3;
    const int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3;
      const int j2 = (j + 2) % 3;
      // The axis is a's axis i crossed with b's axis j, so extents along i and j drop out. It
      // isn't normalized, which is harmless because both sides of the comparison scale with its
      // length.
      const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      const float tl = t[i2] * R[i1][j] - t[i1] * R[i2][j];
      if (std::abs(tl) > ra + rb) return false;
    }
  }
  return true;
}

bool OrientedBox::Contains(const glm::vec3& point) const {
  const glm::vec3 d = point - center_;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(glm::dot(d, axes_[i])) > half_[i]) return false;
  }
  return true;
}

std::optional<OrientedBox::RayEntry> OrientedBox::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                         float maxDistance) const {
  if (Contains(origin)) return std::nullopt;
  // Slab method in the box's frame.
  const glm::vec3 d = origin - center_;
  float tEnter = -INFINITY;
  float tExit = INFINITY;
  int enterAxis = -1;
  float enterSign = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const float o = glm::dot(d, axes_[i]);
    const float v = glm::dot(direction, axes_[i]);
    if (std::abs(v) < 1e-12f) {
      if (std::abs(o) > half_[i]) return std::nullopt;  // parallel to the slab and outside it
      continue;
    }
    // With half extent 1, o = -3 and v = 1, the slab spans 2 to 4 and the normal points along
    // -axis. A negative v swaps the two.
    float t1 = (-half_[i] - o) / v;
    float t2 = (half_[i] - o) / v;
    float sign = -1.0f;  // entering through the -axis face
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1.0f;
    }
    if (t1 > tEnter) {
      tEnter = t1;
      enterAxis = i;
      enterSign = sign;
    }
    if (t2 < tExit) tExit = t2;
    if (tEnter > tExit) return std::nullopt;
  }
  // A negative tEnter means the box lies behind the origin.
  if (enterAxis < 0 || tEnter < 0.0f || tEnter > maxDistance) return std::nullopt;
  return RayEntry{tEnter, axes_[enterAxis] * enterSign};
}

}  // namespace eng
