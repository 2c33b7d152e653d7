// The Bullet side of a PhysicsWorld (private to engine/physics): one record per Rigidbody and per Collider,
// the Bullet world they live in, the trigger contacts of the last step, and the queue of contact ends that
// disabling or destroying a collider produced.
//
// How components map onto Bullet:
//   - a Rigidbody is one btRigidBody whose shape is a compound of the solid colliders attached to it;
//   - a static solid collider is one static btCollisionObject;
//   - every trigger collider is its own btCollisionObject without contact response, placed on its body
//     (or its transform) after each step. Bullet only finds trigger candidates (its broadphase); the exact
//     overlap is our own box test, so sleeping bodies keep their contacts.
#pragma once

#include "engine/physics/internal/OrientedBox.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class btBoxShape;
class btCollisionObject;
class btCompoundShape;
class btRigidBody;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;

namespace eng {

class Collider;
class Rigidbody;
struct BodyRecord;

struct ColliderRecord {
  enum class Mode { None, StaticSolid, StaticTrigger, BodySolid, BodyTrigger };

  ColliderRecord();
  ~ColliderRecord();

  Collider* collider = nullptr;
  std::uint64_t id = 0;
  Mode mode = Mode::None;
  BodyRecord* body = nullptr;           // the body it is attached to (Body* modes)
  std::unique_ptr<btBoxShape> shape;    // its box, world-scaled
  std::unique_ptr<btCollisionObject> object;  // own Bullet object (static solids and triggers)
  glm::vec3 half{0.0f};                 // world half extents in use
  glm::vec3 localPos{0.0f};             // pose relative to the body (Body* modes) or in the world (static)
  glm::quat localRot{1.0f, 0.0f, 0.0f, 0.0f};
  OrientedBox box;                      // the box in world space, as of the last step or query
  bool live = false;                    // enabled and taking part; false from the moment it is disabled
  bool badTransformLogged = false;
};

struct BodyRecord {
  BodyRecord();
  ~BodyRecord();

  Rigidbody* rigidbody = nullptr;
  std::uint64_t id = 0;
  bool inWorld = false;
  bool kinematicInWorld = false;        // the kinematic state the Bullet body was added with
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderRecord*> solids;  // by collider id
  std::vector<ColliderRecord*> triggers;
  bool massDirty = true;                // shape or mass changed: inertia and CCD need recomputing
  bool settingsDirty = true;            // drag, gravity, flags, constraints changed
  glm::vec3 lastPosition{0.0f};         // transform pose after our last write (moves by code differ)
  glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 bulletPosition{0.0f};       // Bullet's pose when the transform was last in step with it
  glm::quat bulletRotation{1.0f, 0.0f, 0.0f, 0.0f};
  // Waiting for the next step.
  glm::vec3 impulse{0.0f};
  glm::vec3 angularImpulse{0.0f};
  glm::vec3 velocityChange{0.0f};
  glm::vec3 angularVelocityChange{0.0f};
  std::optional<glm::vec3> movePosition;
  std::optional<glm::quat> moveRotation;
};

class PhysicsScene {
 public:
  explicit PhysicsScene(const PhysicsSettings& settings);
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  void SetGravity(const glm::vec3& gravity);

  // Registration for the lifetime of a component.
  BodyRecord* AddBody(Rigidbody& rb);
  void RemoveBody(BodyRecord* record);
  ColliderRecord* AddCollider(Collider& c);
  void RemoveCollider(ColliderRecord* record);

  // A body or collider stopped being active: leave the simulation at once; a collider's contacts end.
  void OnBodyDisabled(BodyRecord* record);
  void OnColliderDisabled(ColliderRecord* record);
  // Mass, drag, flags... changed.
  void OnBodySettingsChanged(BodyRecord* record);

  // One fixed step: sync from the scene, simulate, write back, find and deliver trigger contacts.
  void Step(float dt);
  // Contact ends queued by disables outside the callbacks.
  void FlushExits();

  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                    std::uint32_t layerMask, bool includeTriggers);
  // PhysicsWorld::QueryBatch: within the outermost batch the scene is taken in by the first cast only.
  void BeginQueryBatch() { ++queryBatchDepth_; }
  void EndQueryBatch() {
    if (queryBatchDepth_ > 0 && --queryBatchDepth_ == 0) queryBatchSynced_ = false;
  }

  std::size_t BodyCount() const;
  std::size_t ColliderCount() const;
  std::size_t TriggerPairCount() const { return pairs_.size(); }

  btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }

 private:
  struct Pair {
    ColliderRecord* a;  // lower id
    ColliderRecord* b;
  };
  struct Exit {
    Collider* left;   // the collider that was disabled or destroyed (or the first of a separated pair)
    Collider* other;
  };

  void SyncFromScene();
  void SyncBodyActivity();
  void SyncCollider(ColliderRecord& c);
  void SyncBody(BodyRecord& b, bool applyMoves);
  void ApplyPending(BodyRecord& b);
  void AddBodyToWorld(BodyRecord& b);
  void RemoveBodyFromWorld(BodyRecord& b);
  void InsertIntoDynamics(BodyRecord& b);
  void RefreshBodyShape(BodyRecord& b);
  void ApplyBodySettings(BodyRecord& b);
  void UpdateMass(BodyRecord& b);
  void Attach(ColliderRecord& c, ColliderRecord::Mode mode, BodyRecord* body);
  void Detach(ColliderRecord& c);
  void PlaceColliderObject(ColliderRecord& c);
  void UpdateWorldBoxes();
  void WriteBack();
  static void RememberBulletPose(BodyRecord& b);
  void CollectPairs(std::vector<Pair>& out);
  void DeliverContacts(const std::vector<Pair>& now);
  void Deliver(int kind, Collider& self, Collider& other);
  void DeliverToObject(int kind, GameObject& receiver, Collider& self, Collider& other);

  PhysicsSettings settings_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
  std::vector<std::unique_ptr<BodyRecord>> bodies_;        // by id
  std::vector<std::unique_ptr<ColliderRecord>> colliders_;  // by id
  std::vector<Pair> pairs_;  // overlapping trigger pairs of the last step, sorted by (a.id, b.id)
  std::vector<Exit> exits_;  // contact ends waiting for delivery
  // Scratch of the contact pass, kept between steps so that their storage is reused: the pairs found this
  // step, those that began and ended, the contact ends being delivered.
  std::vector<Pair> now_, entered_, separated_;
  std::vector<Exit> exitBatch_;
  std::uint64_t nextId_ = 1;
  bool delivering_ = false;
  int queryBatchDepth_ = 0;
  bool queryBatchSynced_ = false;  // the open batch has taken the scene in
};

}  // namespace eng
