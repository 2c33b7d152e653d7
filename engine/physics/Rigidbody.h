// A rigid body: makes its object (and the colliders on it and its children) move under gravity, forces and
// contacts. The physics step writes the simulated pose back to the transform after every step; moving the
// transform from code teleports the body (its velocity is kept), the way game engines behave.
//
// Drag follows the game-engine definition: every step, velocity *= 1 / (1 + drag * dt) (angular velocity
// likewise with angularDrag). The angular speed is capped at maxAngularVelocity (rad/s) before and after every
// step, so large torque impulses stay sane.
//
// A kinematic body ignores forces and gravity and moves only where code puts it: through its transform (a
// teleport) or through MovePosition / MoveRotation (a move over the next step that pushes what it meets).
// Switching a body to kinematic stops it (velocities become zero); switching back lets it fall from rest.
#pragma once

#include "engine/physics/ForceMode.h"
#include "engine/runtime/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace eng {

class PhysicsWorld;
struct BodyRecord;

enum class CollisionDetectionMode {
  Discrete,    // positions are tested once per step: fast bodies can pass through thin walls
  Continuous,  // the motion of each step is swept, so fast bodies stop at what they would pass through
};

// Bits of Rigidbody::constraints(): axes along which the body may not move or turn (world axes).
namespace RigidbodyConstraints {
constexpr std::uint32_t None = 0;
constexpr std::uint32_t FreezePositionX = 1u << 0;
constexpr std::uint32_t FreezePositionY = 1u << 1;
constexpr std::uint32_t FreezePositionZ = 1u << 2;
constexpr std::uint32_t FreezeRotationX = 1u << 3;
constexpr std::uint32_t FreezeRotationY = 1u << 4;
constexpr std::uint32_t FreezeRotationZ = 1u << 5;
constexpr std::uint32_t FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
constexpr std::uint32_t FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
constexpr std::uint32_t FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

class Rigidbody final : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  // Settings.
  float mass() const { return mass_; }
  void SetMass(float kg);  // clamped to at least 1e-6
  float drag() const { return drag_; }
  void SetDrag(float drag);  // >= 0
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);  // >= 0
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool on);
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float radiansPerSecond);  // >= 0; default 7
  CollisionDetectionMode collisionDetectionMode() const { return collisionDetection_; }
  void SetCollisionDetectionMode(CollisionDetectionMode mode);
  std::uint32_t constraints() const { return constraints_; }
  void SetConstraints(std::uint32_t rigidbodyConstraints);

  // State (world space). Angular velocity is in radians per second about the world axes.
  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(const glm::vec3& w);
  // The simulated pose (equals the transform's world pose right after a step).
  glm::vec3 position() const;
  glm::quat rotation() const;

  // Moves over the next step: a kinematic body sweeps there and pushes what it meets; a dynamic body is
  // teleported there. The transform follows after the step.
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);

  // Forces and torques (world axes unless "Relative": the body's own axes). Dynamic bodies only; a kinematic
  // body ignores them. Several calls before a step add up.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  // A body that has come to rest sleeps (costs nothing) until something touches it, a force is added or code
  // moves it.
  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class PhysicsScene;
  void Register();
  void SettingsChanged();
  PhysicsWorld* physics_ = nullptr;
  BodyRecord* record_ = nullptr;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  float maxAngularVelocity_ = 7.0f;
  CollisionDetectionMode collisionDetection_ = CollisionDetectionMode::Discrete;
  std::uint32_t constraints_ = RigidbodyConstraints::None;
  // Velocities of a body that is not in the simulation yet (or inactive); handed over when it enters.
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
};

}  // namespace eng
