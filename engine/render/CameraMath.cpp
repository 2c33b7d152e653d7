/*
 * Converts between world points, viewport pixels and rays, using only the values passed in. World
 * to screen goes through the view and projection matrices, then the divide by w. The way back uses
 * no inverse matrix: it builds a ray from the camera's axes and walks along it to the wanted
 * depth. Both directions must therefore agree on axes, aspect and field of view.
 */
#include "engine/render/CameraMath.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

glm::mat4 CameraMath::View(const CameraParams& camera) {
  // Rows: right, up, −forward (GL's eye looks down −Z).
  const glm::vec3 r = Right(camera), u = Up(camera), f = Forward(camera);
  glm::mat4 view(1.0f);
  // glm indexes the column first, so each line here fills one row.
  view[0][0] = r.x; view[1][0] = r.y; view[2][0] = r.z;
  view[0][1] = u.x; view[1][1] = u.y; view[2][1] = u.z;
  view[0][2] = -f.x; view[1][2] = -f.y; view[2][2] = -f.z;
  // The translation is the camera's position measured along each row and negated, which puts the
  // camera at the eye-space origin.
  view[3][0] = -glm::dot(r, camera.position);
  view[3][1] = -glm::dot(u, camera.position);
  view[3][2] = glm::dot(f, camera.position);
  return view;
}

glm::mat4 CameraMath::Projection(const CameraParams& camera, float aspect) {
  aspect = std::max(aspect, 1e-4f);
  const float nearClip = std::max(camera.nearClip, 1e-4f);
  // Keeps far beyond near, since both projections divide by their difference.
  const float farClip = std::max(camera.farClip, nearClip + 1e-3f);
  if (camera.orthographic) {
    const float h = std::max(camera.orthographicSize, 1e-4f);
    return glm::ortho(-h * aspect, h * aspect, -h, h, nearClip, farClip);
  }
  const float fov = glm::radians(std::clamp(camera.fieldOfView, 0.01f, 179.0f));
  return glm::perspective(fov, aspect, nearClip, farClip);
}

glm::mat4 CameraMath::ViewProjection(const CameraParams& camera, glm::vec2 screenSize) {
  const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
  return Projection(camera, aspect) * View(camera);
}

glm::vec3 CameraMath::WorldToScreen(const CameraParams& camera, glm::vec2 screenSize, const glm::vec3& world) {
  const glm::vec4 clip = ViewProjection(camera, screenSize) * glm::vec4(world, 1.0f);
  const float depth = glm::dot(world - camera.position, Forward(camera));
  // Behind a perspective camera w is negative and x and y come out mirrored; a negative depth
  // tells such points apart.
  const float w = std::abs(clip.w) > 1e-8f ? clip.w : 1e-8f;
  const glm::vec2 ndc = glm::vec2(clip) / w;
  return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (ndc.y * 0.5f + 0.5f) * screenSize.y, depth};
}

glm::vec3 CameraMath::ScreenToWorld(const CameraParams& camera, glm::vec2 screenSize, const glm::vec3& screen) {
  const Ray ray = ScreenPointToRay(camera, screenSize, glm::vec2(screen));
  // Walk along the ray until the point is `screen.z` in front of the camera.
  const glm::vec3 f = Forward(camera);
  const float along = glm::dot(ray.direction, f);
  const float startDepth = glm::dot(ray.origin - camera.position, f);
  // Rays start on the near plane, not at the camera: with near 0.3 and an orthographic view, z =
  // 10 walks 9.7.
  const float t = std::abs(along) > 1e-8f ? (screen.z - startDepth) / along : 0.0f;
  return ray.origin + ray.direction * t;
}

Ray CameraMath::ScreenPointToRay(const CameraParams& camera, glm::vec2 screenSize, glm::vec2 screen) {
  const glm::vec2 size = glm::max(screenSize, glm::vec2(1.0f));
  // Pixels to -1..1 across the viewport: x = 600 of 800 gives 0.5.
  const glm::vec2 ndc = screen / size * 2.0f - 1.0f;
  const float aspect = size.x / size.y;
  const glm::vec3 r = Right(camera), u = Up(camera), f = Forward(camera);
  Ray ray;
  if (camera.orthographic) {
    const float h = camera.orthographicSize;
    ray.origin = camera.position + r * (ndc.x * h * aspect) + u * (ndc.y * h) + f * camera.nearClip;
    ray.direction = f;
  } else {
    const float tanHalf = std::tan(glm::radians(std::clamp(camera.fieldOfView, 0.01f, 179.0f)) * 0.5f);
    // The forward part has length 1 here, so the sideways parts are plain tangents.
    const glm::vec3 dir = f + r * (ndc.x * tanHalf * aspect) + u * (ndc.y * tanHalf);
    ray.direction = glm::normalize(dir);
    // Dividing by the cosine to the forward axis starts slanted rays on the flat near plane too.
    ray.origin = camera.position + ray.direction * (camera.nearClip / glm::dot(ray.direction, f));
  }
  return ray;
}

}  // namespace eng
