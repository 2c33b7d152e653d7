// The camera component: what part of the world is seen and how the picture's background looks.
// Orthographic cameras are sized like game engines do it (orthographicSize = half the vertical extent);
// the camera looks along its object's forward (+Z) with its up as screen up (see CameraMath).
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/CameraMath.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/World.h"

namespace eng {

enum class CameraClear {
  Gradient,   // sky gradient from backgroundColor (bottom) to skyTopColor (top)
  SolidColor, // backgroundColor
  DepthOnly,  // keep the picture of earlier cameras, clear depth
  Nothing,
};

class Camera : public Component {
 public:
  bool orthographic = true;
  float orthographicSize = 5.0f;
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  CameraClear clearFlags = CameraClear::Gradient;
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  // Top of the sky gradient; alpha 0 derives it from backgroundColor (a lighter, slightly bluer tint).
  glm::vec4 skyTopColor{0.0f};
  float depth = 0.0f;                 // cameras draw in increasing depth
  LayerMask cullingMask = kAllLayers; // layers this camera draws
  glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // viewport in fractions of the screen: x, y, width, height

  // The first active camera labelled "MainCamera", else the first active camera; null when none.
  static Camera* main(World& world);

  CameraParams Params() const;
  // Screen pixels (origin bottom left) of the camera's viewport on the current Screen.
  glm::vec2 PixelSize() const;
  glm::vec2 PixelOrigin() const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  Ray ScreenPointToRay(const glm::vec2& screen) const;
  glm::vec3 SkyTop() const;
};

}  // namespace eng
