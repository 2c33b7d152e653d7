/*
 * Turns each ready-made call into one request to the tween system of the object's world. The
 * transform helpers pack their end value into a vec4, choose the property to write and, for
 * single-axis forms, an axis mask; the system then owns the tween and the caller gets its handle.
 * Nothing is stored here, so the helpers share state only through that system. Creating adds the
 * system to a world on first use, while killing and querying only look for an existing one.
 */
#include "engine/tween/Tweens.h"

#include "engine/runtime/Euler.h"

namespace eng::tween {

namespace {

using P = TransformProperty;

TweenSystem& Sys(Transform& t) { return TweenSystem::Of(t.gameObject().world()); }

// `axis` must be 0, 1 or 2, as it both indexes the vector and forms the mask bit: MoveY to 5 gives
// (0, 5, 0, 0) with mask 2, which is kAxisY. The mask keeps the zeros in the other components from
// being written as end values.
Tween Axis(Transform& t, P property, int axis, float to, float duration) {
  glm::vec4 v(0.0f);
  v[axis] = to;
  return Sys(t).CreateTransform(t, property, v, duration, static_cast<std::uint8_t>(1u << axis));
}

// CreateTransform expects x, y, z, w, whereas glm's quaternion constructor takes w first, so the
// components are named one by one.
glm::vec4 Pack(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

}  // namespace

Tween Scale(Transform& t, float to, float duration) {
  return Sys(t).CreateTransform(t, P::LocalScale, glm::vec4(to, to, to, 0.0f), duration);
}
Tween ScaleXYZ(Transform& t, const glm::vec3& to, float duration) {
  return Sys(t).CreateTransform(t, P::LocalScale, glm::vec4(to, 0.0f), duration);
}
Tween ScaleX(Transform& t, float to, float duration) { return Axis(t, P::LocalScale, 0, to, duration); }
Tween ScaleY(Transform& t, float to, float duration) { return Axis(t, P::LocalScale, 1, to, duration); }
Tween ScaleZ(Transform& t, float to, float duration) { return Axis(t, P::LocalScale, 2, to, duration); }

Tween Move(Transform& t, const glm::vec3& to, float duration) {
  return Sys(t).CreateTransform(t, P::Position, glm::vec4(to, 0.0f), duration);
}
Tween MoveX(Transform& t, float to, float duration) { return Axis(t, P::Position, 0, to, duration); }
Tween MoveY(Transform& t, float to, float duration) { return Axis(t, P::Position, 1, to, duration); }
Tween MoveZ(Transform& t, float to, float duration) { return Axis(t, P::Position, 2, to, duration); }

Tween LocalMove(Transform& t, const glm::vec3& to, float duration) {
  return Sys(t).CreateTransform(t, P::LocalPosition, glm::vec4(to, 0.0f), duration);
}
Tween LocalMoveX(Transform& t, float to, float duration) { return Axis(t, P::LocalPosition, 0, to, duration); }
Tween LocalMoveY(Transform& t, float to, float duration) { return Axis(t, P::LocalPosition, 1, to, duration); }
Tween LocalMoveZ(Transform& t, float to, float duration) { return Axis(t, P::LocalPosition, 2, to, duration); }

// PerAxis must pass the raw degrees, because a quaternion cannot hold whole turns: 720 about Y
// converts to the same orientation as 0.
Tween Rotate(Transform& t, const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
  if (mode == RotateMode::PerAxis) {
    return Sys(t).CreateTransform(t, P::EulerAngles, glm::vec4(eulerDegrees, 0.0f), duration);
  }
  return Sys(t).CreateTransform(t, P::Rotation, Pack(EulerToQuat(eulerDegrees)), duration);
}
Tween Rotate(Transform& t, const glm::quat& to, float duration) {
  return Sys(t).CreateTransform(t, P::Rotation, Pack(to), duration);
}
Tween LocalRotate(Transform& t, const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
  if (mode == RotateMode::PerAxis) {
    return Sys(t).CreateTransform(t, P::LocalEulerAngles, glm::vec4(eulerDegrees, 0.0f), duration);
  }
  return Sys(t).CreateTransform(t, P::LocalRotation, Pack(EulerToQuat(eulerDegrees)), duration);
}
Tween LocalRotate(Transform& t, const glm::quat& to, float duration) {
  return Sys(t).CreateTransform(t, P::LocalRotation, Pack(to), duration);
}

Sequence NewSequence(World& world) { return TweenSystem::Of(world).CreateSequence(); }

// An empty or dead target, or a world without a tween system, yields 0.
int Kill(ObjectRef target, bool complete) {
  GameObject* o = target.Get();
  if (!o) return 0;
  TweenSystem* sys = o->world().GetSystem<TweenSystem>();
  return sys ? sys->Kill(target, complete) : 0;
}

bool IsTweening(ObjectRef target) {
  GameObject* o = target.Get();
  if (!o) return false;
  const TweenSystem* sys = o->world().GetSystem<TweenSystem>();
  return sys && sys->IsTweening(target);
}

}  // namespace eng::tween
