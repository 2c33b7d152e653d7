/*
 * Stores local values only and derives world values by walking up the parents, so moving a parent
 * moves its subtree without touching the children's data. World setters turn their argument into
 * the parent's frame and hand it to the local setters, which raise version_. A parent link and its
 * entry in the parent's child list are changed together, in SetParent and Detach.
 */
#include "engine/runtime/Transform.h"

#include "engine/log/Assert.h"
#include "engine/runtime/Euler.h"
#include "engine/runtime/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace eng {

namespace {
glm::vec3 SafeDivide(const glm::vec3& a, const glm::vec3& b) {
  // A divisor near zero would give a huge or infinite scale, so the component is left undivided.
  auto div = [](float x, float y) { return std::abs(y) < 1e-8f ? x : x / y; };
  return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}
}  // namespace

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  CUBESHOT_ASSERT(parent != this && !(parent && parent->IsChildOf(*this)), "parenting cycle");
  // IsChildOf counts a transform as its own child, and setting the present parent again is no
  // change: sibling order and version stay as they are.
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  glm::vec3 pos{}, scale{};
  glm::quat rot{};
  // The world pose has to be read while the old parent is still linked.
  if (worldPositionStays) {
    pos = position();
    rot = rotation();
    scale = lossyScale();
  }
  Detach();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPositionAndRotation(pos, rot);
    // A world scale of 6 under a parent of scale 2 becomes a local 3, which lossyScale multiplies
    // back to 6.
    SetLocalScale(parent_ ? SafeDivide(scale, parent_->lossyScale()) : scale);
  }
  // Without worldPositionStays no setter has run, yet the world pose may have changed, so the
  // version is raised here as well.
  ++version_;
}

void Transform::Detach() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // Clamped after the removal, so the index counts the other siblings. With A, B, C, moving A to 2
  // leaves B, C and inserts at the end: B, C, A. SetAsLastSibling relies on the clamp for its huge
  // index.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

Transform* Transform::Find(std::string_view childName) const {
  for (Transform* c : children_) {
    if (c->gameObject().name() == childName) return c;
  }
  return nullptr;
}

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  ++version_;
}
void Transform::SetLocalRotation(const glm::quat& q) {
  // Normalizing here keeps repeated Rotate calls from drifting away from unit length.
  localRotation_ = glm::normalize(q);
  ++version_;
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }
void Transform::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  ++version_;
}

glm::vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }

glm::vec3 Transform::lossyScale() const {
  // Multiplied axis by axis, without regard to rotations between the levels.
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const glm::vec3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const glm::quat& q) {
  // rotation() multiplies the parent's rotation back in front, so the inverse goes on the left.
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  SetPosition(p);
  SetRotation(q);
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }

glm::mat4 Transform::localToWorldMatrix() const {
  // Read from the right: a point is scaled, then rotated, then moved, and after that goes through
  // the parents.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  // Inverts the full matrix, so the scales up the chain must not be zero.
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

// Uses the rotation alone: position and scale have no effect, and the length is kept.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
  return glm::inverse(rotation()) * d;
}

void Transform::Rotate(const glm::vec3& localEulerDegrees) {
  // Multiplying on the right turns about the object's own axes; on the left it would turn about
  // the parent's.
  SetLocalRotation(localRotation_ * EulerToQuat(localEulerDegrees));
}

}  // namespace eng
