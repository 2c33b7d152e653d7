// The root of a UI tree. A canvas is drawn over the 3D scene, scaled so that its reference width fills the
// screen's width (scale factor = screen width / reference width), with its origin at the screen centre:
// on a 1080 × 2340 screen one canvas unit is one pixel, on 540 × 1170 half a pixel, and a wider 1080 × 1920
// screen shows a canvas 1920 units high. Canvases draw in sortingOrder, then in creation order.
//
// The canvas owns its object's Transform: the layout places it at the screen centre scaled by the factor,
// so a UI object's world position (Transform::position) is its position in screen pixels, which is what
// effects that fly items from one UI element to another work with.
#pragma once

#include "engine/runtime/Component.h"

#include <glm/vec2.hpp>

#include <cstdint>

namespace eng {

class Canvas final : public Component {
 public:
  glm::vec2 referenceResolution{1080.0f, 2340.0f};
  int sortingOrder = 0;

  // Of the last layout.
  float scaleFactor() const { return scaleFactor_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class UiSystem;
  float scaleFactor_ = 1.0f;
  std::uint64_t serial_ = 0;  // registration order, the tie-break of equal sorting orders
};

}  // namespace eng
