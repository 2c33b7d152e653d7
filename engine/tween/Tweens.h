// The ready-made tweens: transform scale, move and rotation, and the generic To<T> for any property reached
// through a getter and a setter (UI colours, alphas, fills, anchored positions...). Every function returns
// the Tween handle for further settings:
//
//     eng::tween::Scale(t, 0.1f, 0.2f);                                   // uniform local scale
//     eng::tween::LocalMoveY(panel, 0.0f, 0.25f).SetEase(eng::Ease::OutSine);
//     eng::tween::To<float>(image.gameObject(), [&] { return image.fill; },
//                           [&](float f) { image.fill = f; }, 1.0f, 0.5f);
//
// Tweens are bound to the object they animate and stop silently when it is destroyed.
#pragma once

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <type_traits>

namespace eng::tween {

// Local scale: uniform, per axis, or one axis.
Tween Scale(Transform& t, float to, float duration);
Tween ScaleXYZ(Transform& t, const glm::vec3& to, float duration);
Tween ScaleX(Transform& t, float to, float duration);
Tween ScaleY(Transform& t, float to, float duration);
Tween ScaleZ(Transform& t, float to, float duration);

// World position.
Tween Move(Transform& t, const glm::vec3& to, float duration);
Tween MoveX(Transform& t, float to, float duration);
Tween MoveY(Transform& t, float to, float duration);
Tween MoveZ(Transform& t, float to, float duration);

// Local position.
Tween LocalMove(Transform& t, const glm::vec3& to, float duration);
Tween LocalMoveX(Transform& t, float to, float duration);
Tween LocalMoveY(Transform& t, float to, float duration);
Tween LocalMoveZ(Transform& t, float to, float duration);

// Rotation. Shortest takes the shortest arc to the target orientation; PerAxis interpolates the Euler
// angles (degrees) one by one, so 0 -> 720 about Y spins twice.
enum class RotateMode : std::uint8_t { Shortest, PerAxis };
Tween Rotate(Transform& t, const glm::vec3& eulerDegrees, float duration, RotateMode mode = RotateMode::Shortest);
Tween Rotate(Transform& t, const glm::quat& to, float duration);
Tween LocalRotate(Transform& t, const glm::vec3& eulerDegrees, float duration,
                  RotateMode mode = RotateMode::Shortest);
Tween LocalRotate(Transform& t, const glm::quat& to, float duration);

// Any property: float, glm::vec2, glm::vec3 or glm::vec4 (colours). The tween is bound to `target` (a live
// object) and stops when it is destroyed; the getter and setter must stay valid as long as it lives.
template <class T>
Tween To(ObjectRef target, std::function<std::type_identity_t<T>()> get,
         std::function<void(std::type_identity_t<T>)> set, T to, float duration);
// The same without a target object: runs until it ends or is killed.
template <class T>
Tween To(World& world, std::function<std::type_identity_t<T>()> get,
         std::function<void(std::type_identity_t<T>)> set, T to, float duration);

// An empty sequence of the world's tween system.
Sequence NewSequence(World& world);

// Ends the tweens of an object (with complete: at their end values, callbacks run); returns how many.
int Kill(ObjectRef target, bool complete = false);
bool IsTweening(ObjectRef target);

// ---- implementation of the templates ----

namespace detail {

template <class T>
constexpr bool kTweenable = std::is_same_v<T, float> || std::is_same_v<T, glm::vec2> ||
                            std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>;

template <class T>
glm::vec4 Pack(const T& v) {
  if constexpr (std::is_same_v<T, float>) return glm::vec4(v, 0.0f, 0.0f, 0.0f);
  else if constexpr (std::is_same_v<T, glm::vec2>) return glm::vec4(v, 0.0f, 0.0f);
  else if constexpr (std::is_same_v<T, glm::vec3>) return glm::vec4(v, 0.0f);
  else return v;
}

template <class T>
T Unpack(const glm::vec4& v) {
  if constexpr (std::is_same_v<T, float>) return v.x;
  else if constexpr (std::is_same_v<T, glm::vec2>) return glm::vec2(v);
  else if constexpr (std::is_same_v<T, glm::vec3>) return glm::vec3(v);
  else return v;
}

template <class T>
Tween MakeTo(TweenSystem& sys, ObjectRef target, std::function<std::type_identity_t<T>()> get,
         std::function<void(std::type_identity_t<T>)> set, T to,
             float duration) {
  static_assert(kTweenable<T>, "tween::To animates float, glm::vec2, glm::vec3 or glm::vec4");
  if (!get || !set) return {};
  return sys.Create(
      target, [g = std::move(get)] { return Pack<T>(g()); },
      [s = std::move(set)](const glm::vec4& v) { s(Unpack<T>(v)); }, Pack<T>(to), duration);
}

}  // namespace detail

template <class T>
Tween To(ObjectRef target, std::function<std::type_identity_t<T>()> get,
         std::function<void(std::type_identity_t<T>)> set, T to, float duration) {
  GameObject* object = target.Get();
  if (!object) return {};
  return detail::MakeTo<T>(TweenSystem::Of(object->world()), target, std::move(get), std::move(set), to,
                           duration);
}

template <class T>
Tween To(World& world, std::function<std::type_identity_t<T>()> get,
         std::function<void(std::type_identity_t<T>)> set, T to, float duration) {
  return detail::MakeTo<T>(TweenSystem::Of(world), ObjectRef(), std::move(get), std::move(set), to, duration);
}

}  // namespace eng::tween
