// The layout of a UI object: anchors in its parent's rectangle, a pivot, a size and an anchored position.
// Every UI object carries one (the helpers of UiFactory.h add it); the object's Transform stays the truth
// for rotation and scale and holds the resulting local position, so tweens and code that move a UI object
// through its Transform (tween::LocalMoveY(panel, -555, 0.25f)) keep working: the next layout reads such a
// move back into the anchored position.
//
// Units are canvas units (the reference 1080 × 2340 of the canvas). Local position is the pivot's position
// relative to the parent's pivot. The layout (UiSystem) writes the results below every frame before
// drawing; between layouts they describe the last drawn frame.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/ui/Affine2D.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>

namespace eng {

class Button;
class Canvas;
class CanvasGroup;
class Graphic;

struct UiRect {
  glm::vec2 min{0.0f}, max{0.0f};
  glm::vec2 Size() const { return max - min; }
  glm::vec2 Center() const { return (min + max) * 0.5f; }
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class RectTransform final : public Component {
 public:
  // Layout values. Anchors and pivot are fractions of the parent's rectangle / of this one.
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 sizeDelta{100.0f, 100.0f};  // size beyond the anchors' span (the size itself when they meet)

  // The pivot's offset from the anchors' reference point.
  glm::vec2 anchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 p);
  // Fills the parent's rectangle, inset by `inset` on every side.
  void Stretch(float inset = 0.0f);
  // Anchors and pivot at one point of the parent (0..1 each), e.g. (0.5, 1) for top centre.
  void Anchor(glm::vec2 anchor, glm::vec2 pivotAt);
  void Anchor(glm::vec2 anchor) { Anchor(anchor, anchor); }

  // Results of the last layout.
  const UiRect& rect() const { return rect_; }              // local, relative to the pivot
  glm::vec2 size() const { return rect_.Size(); }
  const Affine2D& localToScreen() const { return toScreen_; }  // canvas units → screen pixels
  const UiRect& screenRect() const { return screenRect_; }   // pixels, bounding box
  glm::vec2 ScreenCenter() const { return toScreen_.Apply(rect_.Center()); }
  bool ContainsScreenPoint(glm::vec2 screenPos) const;
  // A screen point in this object's local units (relative to its pivot); nothing when it is scaled to 0.
  std::optional<glm::vec2> ScreenToLocal(glm::vec2 screenPos) const;
  // Inherited down the tree from canvas groups: alpha multiplies, the flags are AND-ed.
  float inheritedAlpha() const { return alpha_; }
  bool inheritedInteractable() const { return interactable_; }
  bool inheritedBlocksRaycasts() const { return blocksRaycasts_; }
  Canvas* canvas() const { return canvas_; }
  // Place in the last layout's draw order (later draws on top); -1 when not laid out.
  int drawIndex() const { return drawIndex_; }

  // The UI components on this object (registered by them).
  Graphic* graphic() const { return graphic_; }
  Button* button() const { return button_; }
  CanvasGroup* group() const { return group_; }

  // A visual-only scale about the pivot on top of the Transform's (a button's press).
  float visualScale = 1.0f;

  void Awake() override;

 private:
  bool MovedThroughTransform() const;
  friend class UiSystem;
  friend class Graphic;
  friend class Button;
  friend class CanvasGroup;

  glm::vec2 anchoredPosition_{0.0f};
  glm::vec2 anchorRef_{0.0f};  // reference point in the parent's local space at the last layout
  // The Transform's local position as we last wrote or saw it: any other value means code moved it since
  // (scale and rotation changes do not count).
  glm::vec2 expectedLocal_{0.0f};
  bool laidOut_ = false;

  UiRect rect_;
  Affine2D toScreen_;
  UiRect screenRect_;
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  Canvas* canvas_ = nullptr;
  int drawIndex_ = -1;

  Graphic* graphic_ = nullptr;
  Button* button_ = nullptr;
  CanvasGroup* group_ = nullptr;
};

}  // namespace eng
