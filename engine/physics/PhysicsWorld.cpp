/*
 * Forwards the world's step, removal and query calls to a PhysicsScene that it owns, which keeps
 * Bullet out of the public header.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/internal/PhysicsScene.h"

namespace eng {

// settings_ is declared before scene_, so it is already filled when the scene is built from it.
PhysicsWorld::PhysicsWorld(PhysicsSettings settings)
    : settings_(settings), scene_(std::make_unique<PhysicsScene>(settings_)) {}

// Defaulted here because unique_ptr needs the complete PhysicsScene type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  // Both copies must change together, or gravity() would disagree with what the scene simulates.
  settings_.gravity = gravity;
  scene_->SetGravity(gravity);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, LayerMask layerMask, QueryTriggers triggers) {
  return scene_->Raycast(origin, direction, maxDistance, layerMask, triggers == QueryTriggers::Collide);
}

// The constructor and destructor pair the begin and end calls, so an early return still closes the
// batch.
PhysicsWorld::QueryBatch::QueryBatch(PhysicsWorld& physics) : physics_(physics) { physics_.scene_->BeginQueryBatch(); }
PhysicsWorld::QueryBatch::~QueryBatch() { physics_.scene_->EndQueryBatch(); }

std::size_t PhysicsWorld::BodyCount() const { return scene_->BodyCount(); }
std::size_t PhysicsWorld::ColliderCount() const { return scene_->ColliderCount(); }
std::size_t PhysicsWorld::TriggerPairCount() const { return scene_->TriggerPairCount(); }

void PhysicsWorld::OnPhysicsStep(World&, float dt) { scene_->Step(dt); }

void PhysicsWorld::OnBeforeRemoval(World&) { scene_->FlushExits(); }

}  // namespace eng
