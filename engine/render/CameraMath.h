// Camera maths on plain values, shared by the Camera component, the renderer and tools.
//
// Convention (the same as the rest of the engine's transforms): a camera looks along its own +Z
// (Transform::forward()), its +Y is screen up and its +X is screen right. Seen from the right-handed world
// that is a mirrored view, which the projection undoes for culling (front faces stay counter-clockwise on
// screen). Screen points are pixels with the origin at the bottom left; their z is the distance in front of
// the camera along its forward axis, in world units.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace eng {

struct CameraParams {
  bool orthographic = true;
  float orthographicSize = 5.0f;  // half the vertical extent of the view, in world units
  float fieldOfView = 60.0f;      // perspective: vertical angle in degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

struct CameraMath {
  static glm::vec3 Forward(const CameraParams& camera) { return camera.rotation * glm::vec3(0, 0, 1); }
  static glm::vec3 Up(const CameraParams& camera) { return camera.rotation * glm::vec3(0, 1, 0); }
  static glm::vec3 Right(const CameraParams& camera) { return camera.rotation * glm::vec3(1, 0, 0); }

  // World → GL eye space (eye looks down −Z; x right, y up).
  static glm::mat4 View(const CameraParams& camera);
  // Eye → clip space for a picture of aspect width / height.
  static glm::mat4 Projection(const CameraParams& camera, float aspect);
  static glm::mat4 ViewProjection(const CameraParams& camera, glm::vec2 screenSize);

  static glm::vec3 WorldToScreen(const CameraParams& camera, glm::vec2 screenSize, const glm::vec3& world);
  static glm::vec3 ScreenToWorld(const CameraParams& camera, glm::vec2 screenSize, const glm::vec3& screen);
  // The ray from the camera through a screen pixel (orthographic: parallel rays from the near plane).
  static Ray ScreenPointToRay(const CameraParams& camera, glm::vec2 screenSize, glm::vec2 screen);
};

}  // namespace eng
