// The mirror mapping between the two players' views of a board.
//
// Each side writes its cubes as the other side sees them: the board turned half a turn about the vertical
// line x = 0, z = C/2. A local position (x, y, z) becomes (-x, y, C - z) and a local rotation q becomes q
// followed by a half turn about the vertical axis (the same as adding 180 degrees to its angle about y).
// C is -92 for the two-scene match, where the opponent's board lies beyond the far end of the own lane, and
// -34.88 for the shared board of the same-scene match. The mapping is its own inverse for positions; for
// rotations twice gives -q, the same rotation.
#pragma once

#include "game/net/PositionBox.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace game {

inline constexpr float kTwoSceneMirror = -92.0f;
inline constexpr float kSameSceneMirror = -34.88f;

glm::vec3 MirrorPosition(const glm::vec3& p, float mirror);
glm::quat MirrorRotation(const glm::quat& q);
// The box that holds the mirrors of every position of `box`.
PositionBox MirrorBox(const PositionBox& box, float mirror);

}  // namespace game
