// The rotation convention of the whole system: Euler angles in degrees, applied about Z, then X, then Y
// (q = qY * qX * qZ), read back with each angle in [0, 360).
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace eng {

glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);
// Wraps an angle in degrees into [0, 360).
float WrapDegrees(float degrees);

}  // namespace eng
