#include "engine/ui/RectTransform.h"

#include "engine/runtime/Transform.h"

namespace eng {

void RectTransform::Awake() { writtenVersion_ = transform().version(); }

glm::vec2 RectTransform::anchoredPosition() const {
  if (transform().version() != writtenVersion_) {
    return glm::vec2(transform().localPosition()) - anchorRef_;
  }
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
  anchoredPosition_ = p;
  if (!laidOut_) {  // placed by the first layout
    writtenVersion_ = transform().version();
    return;
  }
  const glm::vec3 local = transform().localPosition();
  transform().SetLocalPosition(glm::vec3(anchorRef_ + p, local.z));
  writtenVersion_ = transform().version();
}

void RectTransform::Stretch(float inset) {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  sizeDelta = glm::vec2(-2.0f * inset);
  SetAnchoredPosition({0.0f, 0.0f});
}

void RectTransform::Anchor(glm::vec2 anchor, glm::vec2 pivotAt) {
  const glm::vec2 keep = anchoredPosition();
  anchorMin = anchorMax = anchor;
  pivot = pivotAt;
  SetAnchoredPosition(keep);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPos) const {
  if (drawIndex_ < 0) return false;
  if (!screenRect_.Contains(screenPos)) return false;
  if (toScreen_.AxisAligned()) return true;
  const auto inv = toScreen_.Inverse();
  return inv && rect_.Contains(inv->Apply(screenPos));
}

}  // namespace eng
