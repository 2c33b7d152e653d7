/*
 * Reconciles two ways of moving a UI object: setting its anchored position, and moving its
 * Transform directly. expectedLocal_ remembers the Transform position last accounted for, and a
 * difference from it means the Transform was moved and takes precedence. The screen tests at the
 * end rely on the results of the last layout.
 */
#include "engine/ui/RectTransform.h"

#include "engine/runtime/Transform.h"

namespace eng {

void RectTransform::Awake() { expectedLocal_ = glm::vec2(transform().localPosition()); }

bool RectTransform::MovedThroughTransform() const {
  return glm::vec2(transform().localPosition()) != expectedLocal_;
}

glm::vec2 RectTransform::anchoredPosition() const {
  if (MovedThroughTransform()) {
    // For example, a reference point at y 1170 and a Transform moved to y 1080 give an anchored y
    // of -90.
    return glm::vec2(transform().localPosition()) - anchorRef_;
  }
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
  anchoredPosition_ = p;
  const glm::vec3 local = transform().localPosition();
  if (!laidOut_) {  // placed by the first layout; a Transform move after this one still wins
    expectedLocal_ = glm::vec2(local);
    return;
  }
  expectedLocal_ = anchorRef_ + p;
  transform().SetLocalPosition(glm::vec3(expectedLocal_, local.z));
}

void RectTransform::Stretch(float inset) {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  // An inset of 20 gives -40 on each axis, 20 for each of the two sides.
  sizeDelta = glm::vec2(-2.0f * inset);
  SetAnchoredPosition({0.0f, 0.0f});
}

void RectTransform::Anchor(glm::vec2 anchor, glm::vec2 pivotAt) {
  // Read through the getter so that a Transform move not yet taken up by a layout survives; the
  // SetAnchoredPosition below would otherwise overwrite it.
  const glm::vec2 keep = anchoredPosition();
  anchorMin = anchorMax = anchor;
  pivot = pivotAt;
  SetAnchoredPosition(keep);
}

std::optional<glm::vec2> RectTransform::ScreenToLocal(glm::vec2 screenPos) const {
  const auto inv = toScreen_.Inverse();
  if (!inv) return std::nullopt;
  return inv->Apply(screenPos);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPos) const {
  if (drawIndex_ < 0) return false;
  if (!screenRect_.Contains(screenPos)) return false;
  // Without rotation the bounding box is the exact shape. Otherwise its corners lie outside the
  // element, so the point is tested again in local units; with no inverse it counts as a miss.
  if (toScreen_.AxisAligned()) return true;
  const auto local = ScreenToLocal(screenPos);
  return local && rect_.Contains(*local);
}

}  // namespace eng
