/*
 * Connects a body component to its record in the physics scene. Settings are kept in the component
 * and announced to the scene, while forces and moves are queued in the record for the next step to
 * consume. Velocity and pose are read from the Bullet body while it is in the simulation, and from
 * the component or transform otherwise. Registration must come first: forces added before it are
 * dropped, but settings and velocities are remembered.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/internal/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"

#include <btBulletDynamicsCommon.h>
#include <glm/geometric.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// glm's constructor takes w first, whereas Bullet lists it last; swapping them would give a
// different rotation.
glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
float NonNegative(float v) { return v > 0.0f ? v : 0.0f; }  // also turns NaN into 0

// Not-a-number or infinite input would poison the whole simulation: refuse it where it enters.
bool Refused(const Rigidbody& rb, const glm::vec3& v, const char* what) {
  if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return false;
  spdlog::warn("rigid body on '{}': ignored a non-finite {}", rb.gameObject().name(), what);
  return true;
}
bool Refused(const Rigidbody& rb, const glm::quat& q, const char* what) {
  // The squared length tests all four components at once: one NaN or infinity makes it non-finite.
  // The limit 1e-12 corresponds to a length of 1e-6, below which normalising has no dependable
  // direction.
  const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  if (std::isfinite(n) && n > 1e-12f) return false;
  spdlog::warn("rigid body on '{}': ignored a non-finite or zero {}", rb.gameObject().name(), what);
  return true;
}
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  if (physics_ && record_) physics_->scene_->RemoveBody(record_);
}

// Runs from both Awake and OnEnable but adds only one record. If the world has no PhysicsWorld, a
// later enable looks again.
void Rigidbody::Register() {
  if (physics_) return;
  physics_ = world().GetSystem<PhysicsWorld>();
  if (!physics_) {
    spdlog::warn("rigid body on '{}': the world has no PhysicsWorld, so it does not move", gameObject().name());
    return;
  }
  record_ = physics_->scene_->AddBody(*this);
}

void Rigidbody::Awake() { Register(); }
void Rigidbody::OnEnable() { Register(); }

// The record is kept, so enabling again reuses it; only the destructor removes it.
void Rigidbody::OnDisable() {
  if (physics_ && record_) physics_->scene_->OnBodyDisabled(record_);
}

void Rigidbody::OnDestroy() { OnDisable(); }

void Rigidbody::SettingsChanged() {
  if (physics_ && record_) physics_->scene_->OnBodySettingsChanged(record_);
}

// ---- settings ----

void Rigidbody::SetMass(float kg) {
  // The comparison turns NaN and negative masses into 0, and the floor then lifts that to 1e-6, so
  // dividing by mass stays possible.
  mass_ = std::max(kg > 0.0f ? kg : 0.0f, 1e-6f);
  SettingsChanged();
}

void Rigidbody::SetDrag(float drag) {
  drag_ = NonNegative(drag);
  SettingsChanged();
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = NonNegative(drag);
  SettingsChanged();
}

void Rigidbody::SetUseGravity(bool on) {
  useGravity_ = on;
  SettingsChanged();
}

void Rigidbody::SetIsKinematic(bool on) {
  // Repeating the current value must not stop a moving body or discard its queued forces.
  if (isKinematic_ == on) return;
  isKinematic_ = on;
  // Either way the body starts from rest: a kinematic body has no velocity of its own.
  SetVelocity(glm::vec3(0.0f));
  SetAngularVelocity(glm::vec3(0.0f));
  // Pushes queued while the body was dynamic are dropped too, or they could still set it moving
  // after the switch.
  if (record_) {
    record_->impulse = record_->angularImpulse = glm::vec3(0.0f);
    record_->velocityChange = record_->angularVelocityChange = glm::vec3(0.0f);
  }
  SettingsChanged();
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) { maxAngularVelocity_ = NonNegative(radiansPerSecond); }

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  collisionDetection_ = mode;
  SettingsChanged();
}

void Rigidbody::SetConstraints(std::uint32_t rigidbodyConstraints) {
  // Bits outside the six known axes are discarded, so constraints() may return less than was
  // passed in.
  constraints_ = rigidbodyConstraints & RigidbodyConstraints::FreezeAll;
  SettingsChanged();
}

// ---- state ----

glm::vec3 Rigidbody::velocity() const {
  if (record_ && record_->inWorld) return ToGlm(record_->body->getLinearVelocity());
  return velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
  if (Refused(*this, v, "velocity")) return;
  velocity_ = v;
  // velocity_ alone is enough for a body outside the simulation; one inside must have its Bullet
  // body changed as well.
  if (record_ && record_->inWorld) {
    record_->body->setLinearVelocity(ToBt(v));
    // Setting a velocity does not wake a sleeping Bullet body, so a non-zero one activates it.
    // Zero leaves a sleeper asleep.
    if (v != glm::vec3(0.0f)) record_->body->activate(true);
  }
}

glm::vec3 Rigidbody::angularVelocity() const {
  if (record_ && record_->inWorld) return ToGlm(record_->body->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  if (Refused(*this, w, "angular velocity")) return;
  angularVelocity_ = w;
  if (record_ && record_->inWorld) {
    record_->body->setAngularVelocity(ToBt(w));
    if (w != glm::vec3(0.0f)) record_->body->activate(true);
  }
}

glm::vec3 Rigidbody::position() const {
  if (record_ && record_->inWorld) return ToGlm(record_->body->getWorldTransform().getOrigin());
  return transform().position();
}

glm::quat Rigidbody::rotation() const {
  // Bullet derives this quaternion from a rotation matrix, so rounding can leave it slightly off
  // unit length.
  if (record_ && record_->inWorld) return glm::normalize(ToGlm(record_->body->getWorldTransform().getRotation()));
  return transform().rotation();
}

void Rigidbody::MovePosition(const glm::vec3& p) {
  if (Refused(*this, p, "position")) return;
  // Only the latest target before a step counts, since each call overwrites the last. Without a
  // record no step would pick it up, so the transform moves at once.
  if (record_) record_->movePosition = p;
  else transform().SetPosition(p);
}

void Rigidbody::MoveRotation(const glm::quat& q) {
  if (Refused(*this, q, "rotation")) return;
  // Normalised because callers may pass any non-zero length: (0, 0, 0, 2) is stored as (0, 0, 0,
  // 1).
  if (record_) record_->moveRotation = glm::normalize(q);
  else transform().SetRotation(q);
}

// ---- forces ----

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  // The finite check comes last, so a body that would ignore the force anyway logs no warning.
  if (!record_ || isKinematic_ || !isActiveAndEnabled() || Refused(*this, force, "force")) return;
  const float dt = Clock::kFixedDeltaTime;
  // Modes that use mass gather in impulse, the others in velocityChange. With dt 0.02, a Force of
  // 50 adds an impulse of 1, which changes a 2 kg body's velocity by 0.5; an Acceleration of 50
  // changes it by 1 whatever the mass.
  switch (mode) {
    case ForceMode::Force: record_->impulse += force * dt; break;
    case ForceMode::Impulse: record_->impulse += force; break;
    case ForceMode::VelocityChange: record_->velocityChange += force; break;
    case ForceMode::Acceleration: record_->velocityChange += force * dt; break;
  }
}

// The axes are taken at the time of the call, so turning the body later does not redirect a queued
// force. With the body turned 90 degrees about y, (0, 0, 1) is queued as (1, 0, 0).
void Rigidbody::AddRelativeForce(const glm::vec3& force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
  AddForce(force, mode);
  // The lever arm runs from position() to the point: a force of (0, 10, 0) applied 2 units along
  // +x gives a torque of (0, 0, 20). A push through position() itself gives none.
  AddTorque(glm::cross(worldPoint - position(), force), mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (!record_ || isKinematic_ || !isActiveAndEnabled() || Refused(*this, torque, "torque")) return;
  const float dt = Clock::kFixedDeltaTime;
  // Same split as in AddForce, but for turning: angularImpulse is still subject to the body's
  // inertia, angularVelocityChange is not.
  switch (mode) {
    case ForceMode::Force: record_->angularImpulse += torque * dt; break;
    case ForceMode::Impulse: record_->angularImpulse += torque; break;
    case ForceMode::VelocityChange: record_->angularVelocityChange += torque; break;
    case ForceMode::Acceleration: record_->angularVelocityChange += torque * dt; break;
  }
}

void Rigidbody::AddRelativeTorque(const glm::vec3& torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

// ---- sleeping ----

bool Rigidbody::IsSleeping() const {
  // A body that Bullet merely considers ready to sleep still counts as awake.
  return record_ && record_->inWorld && record_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
  if (!record_ || !record_->inWorld || isKinematic_) return;
  // Changing the activation state leaves velocities as they are, so they are cleared first;
  // otherwise the body would resume its old motion on waking.
  record_->body->setLinearVelocity(btVector3(0, 0, 0));
  record_->body->setAngularVelocity(btVector3(0, 0, 0));
  record_->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  // The true argument forces activation even for kinematic bodies, which Bullet would otherwise
  // skip.
  if (record_ && record_->inWorld) record_->body->activate(true);
}

}  // namespace eng
