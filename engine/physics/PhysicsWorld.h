// The physics of a world, over Bullet: add it once with `world.AddSystem<eng::PhysicsWorld>()` (before
// building objects that carry bodies or colliders); components reach it with
// `world().GetSystem<eng::PhysicsWorld>()`.
//
// On every fixed step (0.02 s of game time, after the components' FixedUpdate) it
//   1. takes over what code changed: objects moved or scaled, colliders enabled or resized, bodies switched
//      to kinematic, forces added;
//   2. runs exactly one Bullet step of 0.02 s;
//   3. writes the new poses back to the transforms (world pose -> local through the parent);
//   4. finds every overlapping pair in which at least one collider is a trigger and at least one side has a
//      body, and delivers, to the components of both objects, first the new contacts (OnTriggerEnter), then
//      every current contact (OnTriggerStay, including the step of the first contact), then the ended ones
//      (OnTriggerExit), each list in the order of the colliders' creation ids.
// A contact that ends because a collider is disabled, deactivated or destroyed is reported right after the
// callbacks of the current step, or at the end of the frame (just before destroyed objects are removed) when
// it happens outside them.
// Destroying or disabling objects inside a callback is safe: callbacks are not delivered to destroyed
// objects nor about destroyed colliders (except the final OnTriggerExit, which names the collider that left).
//
// Same inputs give the same results: there is no wall clock, no threads, and every list is walked in
// creation order.
#pragma once

#include "engine/physics/RaycastHit.h"
#include "engine/runtime/World.h"
#include "engine/runtime/WorldSystem.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <limits>
#include <memory>
#include <optional>

namespace eng {

class PhysicsScene;

// Whether ray casts report trigger colliders.
enum class QueryTriggers { Collide, Ignore };

struct PhysicsSettings {
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  int solverIterations = 10;
  // A body whose speeds stay below these for `sleepTime` seconds goes to sleep.
  float sleepLinearVelocity = 0.2f;   // units per second
  float sleepAngularVelocity = 0.25f;  // radians per second
  float sleepTime = 1.0f;
};

class PhysicsWorld final : public WorldSystem {
 public:
  // Every layer except "Ignore Raycast" (layer 2).
  static constexpr LayerMask kDefaultRaycastLayers = ~(1u << 2);
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  explicit PhysicsWorld(PhysicsSettings settings = {});
  ~PhysicsWorld() override;

  const PhysicsSettings& settings() const { return settings_; }
  glm::vec3 gravity() const { return settings_.gravity; }
  void SetGravity(const glm::vec3& gravity);

  // The first collider the ray meets within maxDistance, on a layer in layerMask. Colliders the ray starts
  // inside are not reported (a ray cast from a cube's centre does not hit that cube). Triggers are reported
  // unless `triggers` is Ignore. Sees the scene as it is now: objects moved since the last step are taken in.
  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                    float maxDistance = kInfinity, LayerMask layerMask = kDefaultRaycastLayers,
                                    QueryTriggers triggers = QueryTriggers::Collide);

  // Ray casts in a row against one scene. Taking the scene in costs a walk over every body and collider,
  // so a caller that casts many rays and moves nothing in between (an aim trying its candidates one by one)
  // opens a batch: while it lives only its first cast takes in what code moved; the others reuse that.
  // A physics step inside a batch takes the scene in as always. Batches nest.
  //
  //     eng::PhysicsWorld::QueryBatch batch(physics);
  //     for (const glm::vec3& to : targets) if (physics.Raycast(from, to - from, 50.0f)) ...
  class QueryBatch {
   public:
    explicit QueryBatch(PhysicsWorld& physics);
    ~QueryBatch();
    QueryBatch(const QueryBatch&) = delete;
    QueryBatch& operator=(const QueryBatch&) = delete;

   private:
    PhysicsWorld& physics_;
  };

  // Counters for tools and benchmarks.
  std::size_t BodyCount() const;
  std::size_t ColliderCount() const;
  std::size_t TriggerPairCount() const;  // overlapping trigger pairs after the last step

  // WorldSystem.
  void OnPhysicsStep(World& world, float dt) override;
  void OnBeforeRemoval(World& world) override;

 private:
  friend class Rigidbody;
  friend class Collider;
  PhysicsSettings settings_;
  std::unique_ptr<PhysicsScene> scene_;
};

}  // namespace eng
