#include "engine/physics/internal/PhysicsScene.h"

#include "engine/log/Assert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/GameObject.h"

#include <btBulletDynamicsCommon.h>
#include <glm/geometric.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

// What a Bullet object's user pointer points at.
constexpr int kTagBody = 1;
constexpr int kTagCollider = 2;

// Broadphase groups. Static solids meet only what moves; static triggers only what has a body; kinematic
// bodies do not collide with static solids or each other, but do meet static triggers.
constexpr int kGroupDynamic = 1;
constexpr int kGroupStatic = 2;
constexpr int kGroupBodyTrigger = 4;
constexpr int kGroupStaticTrigger = 8;
constexpr int kGroupKinematic = 16;
constexpr int kGroupAll = 31;
constexpr int kMaskDynamic = kGroupAll;
constexpr int kMaskStatic = kGroupDynamic | kGroupBodyTrigger;
constexpr int kMaskKinematic = kGroupDynamic | kGroupBodyTrigger | kGroupStaticTrigger;
constexpr int kMaskBodyTrigger = kGroupAll;
constexpr int kMaskStaticTrigger = kGroupDynamic | kGroupBodyTrigger | kGroupKinematic;

constexpr float kMinHalfExtent = 1e-4f;

enum Kind { kEnter = 0, kStay = 1, kExit = 2 };

// Bullet's narrowphase never runs on triggers: their overlaps are found by our own box test, so they cost
// no contact manifolds and keep working while bodies sleep.
class TriggerAwareDispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    if (!a->hasContactResponse() || !b->hasContactResponse()) return false;
    return btCollisionDispatcher::needsCollision(a, b);
  }
};

// Each box shape points at its collider record, so a new contact point can combine the two materials.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
  const auto* a = static_cast<const ColliderRecord*>(w0->getCollisionShape()->getUserPointer());
  const auto* b = static_cast<const ColliderRecord*>(w1->getCollisionShape()->getUserPointer());
  if (a && b && a->collider && b->collider) {
    cp.m_combinedFriction = PhysicsMaterial::CombineFriction(a->collider->material(), b->collider->material());
    cp.m_combinedRestitution =
        PhysicsMaterial::CombineBounciness(a->collider->material(), b->collider->material());
  }
  return true;
}

// The game-engine drag v *= 1 / (1 + drag * dt) expressed as Bullet's damping v *= (1 - d)^dt.
float DampingFor(float drag, float dt) {
  if (drag <= 0.0f) return 0.0f;
  const double d = 1.0 - std::pow(1.0 + static_cast<double>(drag) * dt, -1.0 / dt);
  return static_cast<float>(std::clamp(d, 0.0, 1.0));
}

void SetBoxHalfExtents(btBoxShape& shape, const glm::vec3& half, bool solid) {
  // Bullet keeps a collision margin inside the box; small boxes get a smaller one so they keep their shape.
  const float minHalf = std::min({half.x, half.y, half.z});
  const float margin = solid ? std::min(0.04f, 0.2f * minHalf) : 0.0f;
  shape.setMargin(margin);
  shape.setImplicitShapeDimensions(ToBt(half) - btVector3(margin, margin, margin));
}

// Wakes every body whose box meets [min, max]: something they may rest on is gone or has moved.
struct WakeCallback final : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    static_cast<btCollisionObject*>(proxy->m_clientObject)->activate();
    return true;
  }
};

Rigidbody* NearestActiveBody(const Collider& c) {
  for (Transform* t = &c.transform(); t; t = t->parent()) {
    for (const auto& comp : t->gameObject().components()) {
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->isActiveAndEnabled()) return rb;
    }
  }
  return nullptr;
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const glm::quat& q) { return Finite(glm::vec3(q.x, q.y, q.z)) && std::isfinite(q.w); }

bool IsBodyMode(ColliderRecord::Mode m) {
  return m == ColliderRecord::Mode::BodySolid || m == ColliderRecord::Mode::BodyTrigger;
}

}  // namespace

ColliderRecord::ColliderRecord() = default;
ColliderRecord::~ColliderRecord() = default;
BodyRecord::BodyRecord() = default;
BodyRecord::~BodyRecord() = default;

// ---- construction ----

PhysicsScene::PhysicsScene(const PhysicsSettings& settings) : settings_(settings) {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<TriggerAwareDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                        config_.get());
  dynamics_->setGravity(ToBt(settings_.gravity));
  dynamics_->getSolverInfo().m_numIterations = std::max(1, settings_.solverIterations);
  dynamics_->setForceUpdateAllAabbs(true);
  // Process-wide in Bullet; every world of this program uses the same value.
  gDeactivationTime = settings_.sleepTime;
  gContactAddedCallback = CombineMaterials;
}

PhysicsScene::~PhysicsScene() {
  // Take everything out of the Bullet world while it still exists, and let the components know.
  for (auto& c : colliders_) {
    if (c->object && c->object->getBroadphaseHandle()) dynamics_->removeCollisionObject(c->object.get());
    c->collider->physics_ = nullptr;
    c->collider->record_ = nullptr;
  }
  for (auto& b : bodies_) {
    if (b->inWorld) dynamics_->removeRigidBody(b->body.get());
    b->rigidbody->physics_ = nullptr;
    b->rigidbody->record_ = nullptr;
  }
  dynamics_.reset();
  pairs_.clear();
  exits_.clear();
  bodies_.clear();
  colliders_.clear();
}

void PhysicsScene::SetGravity(const glm::vec3& gravity) {
  settings_.gravity = gravity;
  dynamics_->setGravity(ToBt(gravity));
  for (auto& b : bodies_) b->settingsDirty = true;
}

// ---- registration ----

BodyRecord* PhysicsScene::AddBody(Rigidbody& rb) {
  auto rec = std::make_unique<BodyRecord>();
  rec->rigidbody = &rb;
  rec->id = nextId_++;
  rec->compound = std::make_unique<btCompoundShape>(true, 1);
  btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, rec->compound.get(), btVector3(1, 1, 1));
  rec->body = std::make_unique<btRigidBody>(info);
  rec->body->setUserPointer(rec.get());
  rec->body->setUserIndex(kTagBody);
  rec->body->setCollisionFlags(rec->body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  rec->body->setFlags(rec->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  BodyRecord* raw = rec.get();
  bodies_.push_back(std::move(rec));
  return raw;
}

void PhysicsScene::RemoveBody(BodyRecord* record) {
  CUBESHOT_ASSERT(record != nullptr, "no physics record");
  if (!record) return;
  OnBodyDisabled(record);
  std::erase_if(bodies_, [record](const auto& b) { return b.get() == record; });
}

ColliderRecord* PhysicsScene::AddCollider(Collider& c) {
  auto rec = std::make_unique<ColliderRecord>();
  rec->collider = &c;
  rec->id = c.creationId();
  rec->shape = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
  rec->shape->setUserPointer(rec.get());
  rec->object = std::make_unique<btCollisionObject>();
  rec->object->setUserPointer(rec.get());
  rec->object->setUserIndex(kTagCollider);
  rec->object->setCollisionShape(rec->shape.get());
  ColliderRecord* raw = rec.get();
  // Kept in creation-id order (a collider that found no physics at first may register later).
  auto at = std::upper_bound(colliders_.begin(), colliders_.end(), raw->id,
                             [](std::uint64_t id, const auto& other) { return id < other->id; });
  colliders_.insert(at, std::move(rec));
  return raw;
}

void PhysicsScene::RemoveCollider(ColliderRecord* record) {
  CUBESHOT_ASSERT(record != nullptr, "no physics record");
  if (!record) return;
  OnColliderDisabled(record);
  // Contact ends that still name it can no longer be delivered: its memory goes now.
  std::erase_if(exits_, [record](const Exit& e) {
    return e.left == record->collider || e.other == record->collider;
  });
  std::erase_if(colliders_, [record](const auto& c) { return c.get() == record; });
}

void PhysicsScene::OnBodyDisabled(BodyRecord* record) {
  CUBESHOT_ASSERT(record != nullptr, "no physics record");
  if (!record) return;
  if (record->inWorld) RemoveBodyFromWorld(*record);
  // Its colliders leave it; they find their new place (another body, or static) at the next sync.
  for (ColliderRecord* c : std::vector<ColliderRecord*>(record->solids)) Detach(*c);
  for (ColliderRecord* c : std::vector<ColliderRecord*>(record->triggers)) Detach(*c);
  record->impulse = record->angularImpulse = record->velocityChange = record->angularVelocityChange = glm::vec3(0);
  record->movePosition.reset();
  record->moveRotation.reset();
}

void PhysicsScene::OnColliderDisabled(ColliderRecord* record) {
  CUBESHOT_ASSERT(record != nullptr, "no physics record");
  if (!record) return;
  if (record->mode != ColliderRecord::Mode::None) Detach(*record);
  record->live = false;
  // Its contacts end now; the callbacks follow at the next safe point.
  for (const Pair& p : pairs_) {
    if (p.a == record) exits_.push_back({p.a->collider, p.b->collider});
    else if (p.b == record) exits_.push_back({p.b->collider, p.a->collider});
  }
  std::erase_if(pairs_, [record](const Pair& p) { return p.a == record || p.b == record; });
}

void PhysicsScene::OnBodySettingsChanged(BodyRecord* record) {
  CUBESHOT_ASSERT(record != nullptr, "no physics record");
  if (!record) return;
  record->settingsDirty = true;
  record->massDirty = true;
}

std::size_t PhysicsScene::BodyCount() const {
  return static_cast<std::size_t>(
      std::count_if(bodies_.begin(), bodies_.end(), [](const auto& b) { return b->inWorld; }));
}

std::size_t PhysicsScene::ColliderCount() const {
  return static_cast<std::size_t>(std::count_if(colliders_.begin(), colliders_.end(), [](const auto& c) {
    return c->live && c->mode != ColliderRecord::Mode::None;
  }));
}

// ---- bodies in and out of the Bullet world ----

void PhysicsScene::AddBodyToWorld(BodyRecord& b) {
  Rigidbody& rb = *b.rigidbody;
  Transform& t = rb.transform();
  const glm::vec3 p = t.position();
  const glm::quat q = t.rotation();
  b.body->setCenterOfMassTransform(btTransform(ToBt(q), ToBt(p)));
  b.lastPosition = p;
  b.lastRotation = q;
  b.kinematicInWorld = rb.isKinematic();
  ApplyBodySettings(b);
  UpdateMass(b);
  const bool kinematic = rb.isKinematic();
  InsertIntoDynamics(b);
  b.body->setLinearVelocity(kinematic ? btVector3(0, 0, 0) : ToBt(rb.velocity_));
  b.body->setAngularVelocity(kinematic ? btVector3(0, 0, 0) : ToBt(rb.angularVelocity_));
  b.body->activate(true);
  b.inWorld = true;
  RememberBulletPose(b);
}

void PhysicsScene::RememberBulletPose(BodyRecord& b) {
  const btTransform& xf = b.body->getWorldTransform();
  b.bulletPosition = ToGlm(xf.getOrigin());
  b.bulletRotation = glm::normalize(ToGlm(xf.getRotation()));
}

void PhysicsScene::InsertIntoDynamics(BodyRecord& b) {
  const bool kinematic = b.kinematicInWorld;
  dynamics_->addRigidBody(b.body.get(), kinematic ? kGroupKinematic : kGroupDynamic,
                          kinematic ? kMaskKinematic : kMaskDynamic);
}

void PhysicsScene::RefreshBodyShape(BodyRecord& b) {
  // A body made of one centred box uses that box itself: Bullet sweeps only convex shapes for continuous
  // detection, and box against box is its fastest and steadiest pair. Anything else is the compound.
  btCollisionShape* want = b.compound.get();
  if (b.solids.size() == 1) {
    const ColliderRecord* s = b.solids.front();
    if (s->localPos == glm::vec3(0.0f) && s->localRot == glm::quat(1, 0, 0, 0)) want = s->shape.get();
  }
  if (b.body->getCollisionShape() == want) return;
  if (b.inWorld) {
    // Cached contact algorithms belong to the old shape: leave the world and come back.
    dynamics_->removeRigidBody(b.body.get());
    b.body->setCollisionShape(want);
    InsertIntoDynamics(b);
  } else {
    b.body->setCollisionShape(want);
  }
  b.massDirty = true;
}

void PhysicsScene::RemoveBodyFromWorld(BodyRecord& b) {
  Rigidbody& rb = *b.rigidbody;
  rb.velocity_ = ToGlm(b.body->getLinearVelocity());
  rb.angularVelocity_ = ToGlm(b.body->getAngularVelocity());
  btVector3 mn, mx;
  b.body->getAabb(mn, mx);
  dynamics_->removeRigidBody(b.body.get());
  b.inWorld = false;
  // What rested on it must fall.
  WakeCallback wake;
  broadphase_->aabbTest(mn - btVector3(0.05f, 0.05f, 0.05f), mx + btVector3(0.05f, 0.05f, 0.05f), wake);
}

void PhysicsScene::ApplyBodySettings(BodyRecord& b) {
  Rigidbody& rb = *b.rigidbody;
  btRigidBody& body = *b.body;
  const bool kinematic = rb.isKinematic();
  int flags = body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  flags = kinematic ? (flags | btCollisionObject::CF_KINEMATIC_OBJECT) : (flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  body.setCollisionFlags(flags);
  body.setGravity(rb.useGravity() && !kinematic ? ToBt(settings_.gravity) : btVector3(0, 0, 0));
  body.setDamping(DampingFor(rb.drag(), Clock::kFixedDeltaTime), DampingFor(rb.angularDrag(), Clock::kFixedDeltaTime));
  const std::uint32_t c = rb.constraints();
  using namespace RigidbodyConstraints;
  body.setLinearFactor(btVector3((c & FreezePositionX) ? 0 : 1, (c & FreezePositionY) ? 0 : 1, (c & FreezePositionZ) ? 0 : 1));
  body.setAngularFactor(btVector3((c & FreezeRotationX) ? 0 : 1, (c & FreezeRotationY) ? 0 : 1, (c & FreezeRotationZ) ? 0 : 1));
  body.setSleepingThresholds(settings_.sleepLinearVelocity, settings_.sleepAngularVelocity);
  if (kinematic) {
    body.forceActivationState(DISABLE_DEACTIVATION);  // a kinematic body must keep pushing while it moves
  } else if (body.getActivationState() == DISABLE_DEACTIVATION) {
    body.forceActivationState(ACTIVE_TAG);
  }
  body.activate(true);
  b.settingsDirty = false;
  b.massDirty = true;
}

void PhysicsScene::UpdateMass(BodyRecord& b) {
  Rigidbody& rb = *b.rigidbody;
  btRigidBody& body = *b.body;
  float minHalf = INFINITY;
  for (const ColliderRecord* c : b.solids) minHalf = std::min({minHalf, c->half.x, c->half.y, c->half.z});
  if (rb.isKinematic()) {
    body.setMassProps(0, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(rb.mass() / 6.0f, rb.mass() / 6.0f, rb.mass() / 6.0f);  // a unit box without shapes
    if (!b.solids.empty()) body.getCollisionShape()->calculateLocalInertia(rb.mass(), inertia);
    body.setMassProps(rb.mass(), inertia);
  }
  body.updateInertiaTensor();
  if (rb.collisionDetectionMode() == CollisionDetectionMode::Continuous && std::isfinite(minHalf)) {
    // Sweep a sphere a little smaller than the box's inner sphere whenever a step moves the body further
    // than half its thinnest size.
    body.setCcdMotionThreshold(minHalf * 0.5f);
    body.setCcdSweptSphereRadius(minHalf * 0.9f);
  } else {
    body.setCcdMotionThreshold(0);
    body.setCcdSweptSphereRadius(0);
  }
  b.massDirty = false;
}

// ---- colliders onto bodies and into the world ----

void PhysicsScene::Attach(ColliderRecord& c, ColliderRecord::Mode mode, BodyRecord* body) {
  using Mode = ColliderRecord::Mode;
  c.mode = mode;
  c.body = body;
  const bool solid = mode == Mode::BodySolid || mode == Mode::StaticSolid;
  SetBoxHalfExtents(*c.shape, c.half, solid);
  auto byId = [](const ColliderRecord* x, const ColliderRecord* y) { return x->id < y->id; };
  switch (mode) {
    case Mode::BodySolid: {
      body->compound->addChildShape(btTransform(ToBt(c.localRot), ToBt(c.localPos)), c.shape.get());
      body->solids.insert(std::upper_bound(body->solids.begin(), body->solids.end(), &c, byId), &c);
      RefreshBodyShape(*body);
      body->massDirty = true;
      body->body->activate(true);
      break;
    }
    case Mode::BodyTrigger: {
      body->triggers.insert(std::upper_bound(body->triggers.begin(), body->triggers.end(), &c, byId), &c);
      c.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      PlaceColliderObject(c);
      dynamics_->addCollisionObject(c.object.get(), kGroupBodyTrigger, kMaskBodyTrigger);
      break;
    }
    case Mode::StaticSolid: {
      c.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                  btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
      // Asleep like Bullet's own static bodies, so that sleeping bodies on it cost nothing.
      c.object->forceActivationState(ISLAND_SLEEPING);
      PlaceColliderObject(c);
      dynamics_->addCollisionObject(c.object.get(), kGroupStatic, kMaskStatic);
      break;
    }
    case Mode::StaticTrigger: {
      c.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      PlaceColliderObject(c);
      dynamics_->addCollisionObject(c.object.get(), kGroupStaticTrigger, kMaskStaticTrigger);
      break;
    }
    case Mode::None:
      break;
  }
}

void PhysicsScene::Detach(ColliderRecord& c) {
  using Mode = ColliderRecord::Mode;
  btVector3 mn(0, 0, 0), mx(0, 0, 0);
  bool wake = false;
  switch (c.mode) {
    case Mode::BodySolid: {
      BodyRecord& b = *c.body;
      b.compound->removeChildShape(c.shape.get());
      std::erase(b.solids, &c);
      RefreshBodyShape(b);  // at once: the box may be the body's own shape and may go away with its collider
      b.massDirty = true;
      if (b.inWorld) {
        b.body->activate(true);
        const glm::vec3 e = c.box.halfExtents();
        const float r = std::max({e.x, e.y, e.z}) * 1.8f;
        mn = ToBt(c.box.center()) - btVector3(r, r, r);
        mx = ToBt(c.box.center()) + btVector3(r, r, r);
        wake = true;
      }
      break;
    }
    case Mode::BodyTrigger:
      std::erase(c.body->triggers, &c);
      dynamics_->removeCollisionObject(c.object.get());
      break;
    case Mode::StaticSolid:
      c.object->getCollisionShape()->getAabb(c.object->getWorldTransform(), mn, mx);
      dynamics_->removeCollisionObject(c.object.get());
      wake = true;
      break;
    case Mode::StaticTrigger:
      dynamics_->removeCollisionObject(c.object.get());
      break;
    case Mode::None:
      break;
  }
  c.mode = Mode::None;
  c.body = nullptr;
  if (wake) {
    WakeCallback cb;
    broadphase_->aabbTest(mn - btVector3(0.05f, 0.05f, 0.05f), mx + btVector3(0.05f, 0.05f, 0.05f), cb);
  }
}

void PhysicsScene::PlaceColliderObject(ColliderRecord& c) {
  const btTransform local(ToBt(c.localRot), ToBt(c.localPos));
  c.object->setWorldTransform(c.body ? c.body->body->getWorldTransform() * local : local);
}

// ---- taking over what code changed ----

void PhysicsScene::SyncBodyActivity() {
  for (auto& rec : bodies_) {
    BodyRecord& b = *rec;
    const bool active = b.rigidbody->isActiveAndEnabled();
    if (active && !b.inWorld) AddBodyToWorld(b);
    else if (!active && b.inWorld) OnBodyDisabled(&b);
  }
}

void PhysicsScene::SyncCollider(ColliderRecord& c) {
  using Mode = ColliderRecord::Mode;
  Collider& col = *c.collider;
  if (!col.isActiveAndEnabled()) {
    if (c.live || c.mode != Mode::None) OnColliderDisabled(&c);
    return;
  }
  c.live = true;

  BodyRecord* body = nullptr;
  if (Rigidbody* rb = NearestActiveBody(col); rb && rb->record_ && rb->record_->inWorld) body = rb->record_;
  const Mode mode = body ? (col.isTrigger() ? Mode::BodyTrigger : Mode::BodySolid)
                         : (col.isTrigger() ? Mode::StaticTrigger : Mode::StaticSolid);

  Transform& t = col.transform();
  const glm::vec3 lossy = t.lossyScale();
  const glm::vec3 half = glm::max(0.5f * glm::abs(col.LocalSize() * lossy), glm::vec3(kMinHalfExtent));
  glm::vec3 pos;
  glm::quat rot;
  if (body) {
    Transform& bt = body->rigidbody->transform();
    if (&bt == &t) {
      pos = col.LocalCenter() * lossy;
      rot = glm::quat(1, 0, 0, 0);
    } else {
      // Through the local poses between the collider and the body, not through world poses: the result
      // stays bit-identical while nothing in between moves, however the body itself moves.
      pos = col.LocalCenter();
      rot = glm::quat(1, 0, 0, 0);
      for (const Transform* x = &t; x && x != &bt; x = x->parent()) {
        pos = x->localPosition() + x->localRotation() * (x->localScale() * pos);
        rot = x->localRotation() * rot;
      }
      pos *= bt.lossyScale();
      rot = glm::normalize(rot);
    }
  } else {
    pos = t.TransformPoint(col.LocalCenter());
    rot = t.rotation();
  }

  if (!Finite(half) || !Finite(pos) || !Finite(rot)) {
    // A transform gone bad (a division by zero in game code, say): keep the last good box.
    if (!c.badTransformLogged) {
      spdlog::warn("collider on '{}': its transform is not finite; the collider stays where it was",
                   col.gameObject().name());
      c.badTransformLogged = true;
    }
    return;
  }
  c.badTransformLogged = false;
  if (mode != c.mode || body != c.body) {
    if (c.mode != Mode::None) Detach(c);
    c.half = half;
    c.localPos = pos;
    c.localRot = rot;
    Attach(c, mode, body);
    return;
  }
  const bool shapeChanged = half != c.half;
  const bool poseChanged = pos != c.localPos || rot != c.localRot;
  if (!shapeChanged && !poseChanged) return;

  if (mode == Mode::StaticSolid) {
    // What rests on it must notice the move.
    btVector3 mn, mx;
    c.object->getCollisionShape()->getAabb(c.object->getWorldTransform(), mn, mx);
    WakeCallback cb;
    broadphase_->aabbTest(mn, mx, cb);
  }
  c.half = half;
  c.localPos = pos;
  c.localRot = rot;
  const bool solid = mode == Mode::BodySolid || mode == Mode::StaticSolid;
  if (shapeChanged) SetBoxHalfExtents(*c.shape, half, solid);
  if (mode == Mode::BodySolid) {
    btCompoundShape& compound = *body->compound;
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
      if (compound.getChildShape(i) == c.shape.get()) {
        compound.updateChildTransform(i, btTransform(ToBt(rot), ToBt(pos)), false);
      }
    }
    compound.recalculateLocalAabb();
    RefreshBodyShape(*body);
    body->massDirty = true;
    body->body->activate(true);
  } else {
    if (shapeChanged) dynamics_->updateSingleAabb(c.object.get());
    PlaceColliderObject(c);
  }
}

void PhysicsScene::SyncBody(BodyRecord& b, bool applyMoves) {
  if (!b.inWorld) return;
  Rigidbody& rb = *b.rigidbody;
  if (rb.isKinematic() != b.kinematicInWorld) {
    // Kinematic and dynamic bodies sit in different broadphase groups: take it out and put it back.
    dynamics_->removeRigidBody(b.body.get());
    b.inWorld = false;
    AddBodyToWorld(b);
  }
  if (b.settingsDirty) ApplyBodySettings(b);
  if (b.massDirty) UpdateMass(b);

  btRigidBody& body = *b.body;
  Transform& t = rb.transform();
  const glm::vec3 p = t.position();
  const glm::quat q = t.rotation();
  if ((p != b.lastPosition || q != b.lastRotation) && Finite(p) && Finite(q)) {
    // Moved by code: a teleport that keeps the velocity.
    body.setCenterOfMassTransform(btTransform(ToBt(q), ToBt(p)));
    body.activate(true);
    b.lastPosition = p;
    b.lastRotation = q;
    RememberBulletPose(b);
  }
  if (applyMoves && (b.movePosition || b.moveRotation)) {
    btTransform xf = body.getWorldTransform();
    if (b.movePosition) xf.setOrigin(ToBt(*b.movePosition));
    if (b.moveRotation) xf.setRotation(ToBt(glm::normalize(*b.moveRotation)));
    if (rb.isKinematic()) {
      body.setWorldTransform(xf);  // Bullet derives the velocity of the move over the step from this
    } else {
      body.setCenterOfMassTransform(xf);
    }
    body.activate(true);
    b.movePosition.reset();
    b.moveRotation.reset();
  }
}

void PhysicsScene::ApplyPending(BodyRecord& b) {
  btRigidBody& body = *b.body;
  const bool any = b.impulse != glm::vec3(0) || b.angularImpulse != glm::vec3(0) ||
                   b.velocityChange != glm::vec3(0) || b.angularVelocityChange != glm::vec3(0);
  if (any && b.inWorld && !b.rigidbody->isKinematic()) {
    body.activate(true);
    body.applyCentralImpulse(ToBt(b.impulse));
    body.applyTorqueImpulse(ToBt(b.angularImpulse));
    body.setLinearVelocity(body.getLinearVelocity() + ToBt(b.velocityChange) * body.getLinearFactor());
    body.setAngularVelocity(body.getAngularVelocity() + ToBt(b.angularVelocityChange) * body.getAngularFactor());
  }
  b.impulse = b.angularImpulse = b.velocityChange = b.angularVelocityChange = glm::vec3(0);
}

void PhysicsScene::SyncFromScene() {
  SyncBodyActivity();
  // Colliders may be created or destroyed by what we call below only through callbacks, which do not run
  // here; still, walk by index so the list may grow.
  for (std::size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i]);
}

// ---- the step ----

void PhysicsScene::Step(float dt) {
  CUBESHOT_ASSERT(!delivering_, "physics stepped from inside a contact callback");
  FlushExits();
  SyncFromScene();
  for (auto& b : bodies_) {
    SyncBody(*b, true);
    if (b->inWorld) {
      ApplyPending(*b);
    } else {
      b->impulse = b->angularImpulse = b->velocityChange = b->angularVelocityChange = glm::vec3(0);
    }
  }
  auto clampSpin = [](BodyRecord& b) {
    if (!b.inWorld) return;
    const float cap = b.rigidbody->maxAngularVelocity();
    const btVector3 w = b.body->getAngularVelocity();
    const float len = w.length();
    if (len > cap && len > 0.0f) b.body->setAngularVelocity(w * (cap / len));
  };
  for (auto& b : bodies_) clampSpin(*b);

  dynamics_->stepSimulation(dt, 0, dt);

  for (auto& b : bodies_) clampSpin(*b);
  WriteBack();
  UpdateWorldBoxes();
  dynamics_->updateAabbs();  // moved triggers: the broadphase adds their new candidate pairs at once
  CollectPairs(now_);
  DeliverContacts(now_);
  FlushExits();
}

void PhysicsScene::WriteBack() {
  for (auto& rec : bodies_) {
    BodyRecord& b = *rec;
    if (!b.inWorld) continue;
    const btTransform& xf = b.body->getWorldTransform();
    const glm::vec3 p = ToGlm(xf.getOrigin());
    const glm::quat q = glm::normalize(ToGlm(xf.getRotation()));
    // Sleeping bodies and untouched kinematic ones have not moved: leave their transforms alone (they keep
    // exactly what code set, and their version does not change).
    if (p == b.bulletPosition && q == b.bulletRotation) continue;
    Transform& t = b.rigidbody->transform();
    t.SetPositionAndRotation(p, q);
    b.lastPosition = t.position();
    b.lastRotation = t.rotation();
    b.bulletPosition = p;
    b.bulletRotation = q;
  }
}

void PhysicsScene::UpdateWorldBoxes() {
  for (auto& rec : colliders_) {
    ColliderRecord& c = *rec;
    if (c.mode == ColliderRecord::Mode::None) continue;
    if (IsBodyMode(c.mode)) {
      const btTransform& xf = c.body->body->getWorldTransform();
      const glm::vec3 bp = ToGlm(xf.getOrigin());
      const glm::quat bq = ToGlm(xf.getRotation());
      c.box = OrientedBox(bp + bq * c.localPos, glm::normalize(bq * c.localRot), c.half);
      if (c.mode == ColliderRecord::Mode::BodyTrigger) PlaceColliderObject(c);
    } else {
      c.box = OrientedBox(c.localPos, c.localRot, c.half);
    }
  }
}

void PhysicsScene::CollectPairs(std::vector<Pair>& out) {
  out.clear();
  btOverlappingPairCache* cache = broadphase_->getOverlappingPairCache();
  const int n = cache->getNumOverlappingPairs();
  btBroadphasePair* pairs = cache->getOverlappingPairArrayPtr();
  auto expand = [](const btCollisionObject* o, ColliderRecord*& single) -> const std::vector<ColliderRecord*>* {
    if (o->getUserIndex() == kTagCollider) {
      single = static_cast<ColliderRecord*>(o->getUserPointer());
      return nullptr;
    }
    single = nullptr;
    return &static_cast<BodyRecord*>(o->getUserPointer())->solids;
  };
  for (int i = 0; i < n; ++i) {
    const btBroadphaseProxy* p0 = pairs[i].m_pProxy0;
    const btBroadphaseProxy* p1 = pairs[i].m_pProxy1;
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (o0->hasContactResponse() && o1->hasContactResponse()) continue;  // a solid pair: Bullet's business
    // The cache holds pairs of padded boxes, some stale: drop those whose exact bounds are apart.
    if (!TestAabbAgainstAabb2(p0->m_aabbMin, p0->m_aabbMax, p1->m_aabbMin, p1->m_aabbMax)) continue;
    ColliderRecord* s0;
    ColliderRecord* s1;
    const std::vector<ColliderRecord*>* l0 = expand(o0, s0);
    const std::vector<ColliderRecord*>* l1 = expand(o1, s1);
    const std::size_t n0 = l0 ? l0->size() : 1;
    const std::size_t n1 = l1 ? l1->size() : 1;
    for (std::size_t a = 0; a < n0; ++a) {
      ColliderRecord* ca = l0 ? (*l0)[a] : s0;
      for (std::size_t b = 0; b < n1; ++b) {
        ColliderRecord* cb = l1 ? (*l1)[b] : s1;
        if (!ca->live || !cb->live) continue;
        if (!ca->body && !cb->body) continue;           // two static colliders never report
        if (ca->body && ca->body == cb->body) continue;  // parts of one body
        if (!ca->box.Overlaps(cb->box)) continue;
        out.push_back(ca->id < cb->id ? Pair{ca, cb} : Pair{cb, ca});
      }
    }
  }
  auto key = [](const Pair& p) { return std::pair(p.a->id, p.b->id); };
  std::sort(out.begin(), out.end(), [&](const Pair& x, const Pair& y) { return key(x) < key(y); });
  out.erase(std::unique(out.begin(), out.end(), [&](const Pair& x, const Pair& y) { return key(x) == key(y); }),
            out.end());
}

void PhysicsScene::DeliverContacts(const std::vector<Pair>& now) {
  auto key = [](const Pair& p) { return std::pair(p.a->id, p.b->id); };
  std::vector<Pair>& entered = entered_;
  std::vector<Pair>& separated = separated_;
  entered.clear();
  separated.clear();
  std::size_t i = 0, j = 0;
  while (i < pairs_.size() || j < now.size()) {
    if (j == now.size() || (i < pairs_.size() && key(pairs_[i]) < key(now[j]))) {
      separated.push_back(pairs_[i++]);
    } else if (i == pairs_.size() || key(now[j]) < key(pairs_[i])) {
      entered.push_back(now[j++]);
    } else {
      ++i;
      ++j;
    }
  }
  // From here on a disable inside a callback removes the pair from this list and queues its end. (Copying
  // into the list's own storage: once warm, a step allocates nothing.)
  pairs_.assign(now.begin(), now.end());
  for (const Pair& p : separated) exits_.push_back({p.a->collider, p.b->collider});

  // Records stay valid through the callbacks: their memory goes only when a collider's object is removed at
  // the end of the frame. A side that was disabled meanwhile is no longer live and gets nothing more.
  delivering_ = true;
  for (const Pair& p : entered) {
    if (!p.a->live || !p.b->live) continue;
    Deliver(kEnter, *p.a->collider, *p.b->collider);
    if (!p.a->live || !p.b->live) continue;
    Deliver(kEnter, *p.b->collider, *p.a->collider);
  }
  for (const Pair& p : now) {
    if (!p.a->live || !p.b->live) continue;
    Deliver(kStay, *p.a->collider, *p.b->collider);
    if (!p.a->live || !p.b->live) continue;
    Deliver(kStay, *p.b->collider, *p.a->collider);
  }
  delivering_ = false;
}

void PhysicsScene::FlushExits() {
  if (delivering_) return;
  delivering_ = true;
  // Exit callbacks may disable more colliders; their ends are delivered in the same flush.
  while (!exits_.empty()) {
    exitBatch_.swap(exits_);  // the two lists trade storage, so neither is given up
    for (const Exit& e : exitBatch_) {
      Deliver(kExit, *e.left, *e.other);
      Deliver(kExit, *e.other, *e.left);
    }
    exitBatch_.clear();
  }
  delivering_ = false;
}

void PhysicsScene::Deliver(int kind, Collider& self, Collider& other) {
  GameObject& obj = self.gameObject();
  DeliverToObject(kind, obj, self, other);
  // The body's object hears about the contacts of colliders on its children too.
  if (obj.destroyed()) return;
  Rigidbody* rb = NearestActiveBody(self);
  if (rb && &rb->gameObject() != &obj) DeliverToObject(kind, rb->gameObject(), self, other);
}

void PhysicsScene::DeliverToObject(int kind, GameObject& receiver, Collider& self, Collider& other) {
  const auto& comps = receiver.components();
  const std::size_t n = comps.size();  // components added by a callback wait for the next step
  for (std::size_t i = 0; i < n && i < comps.size(); ++i) {
    if (receiver.destroyed()) return;
    if (kind != kExit && (!self.record_ || !self.record_->live || !other.record_ || !other.record_->live)) return;
    Component* c = comps[i].get();
    if (c->destroyed() || !c->isActiveAndEnabled()) continue;
    switch (kind) {
      case kEnter: c->OnTriggerEnter(other); break;
      case kStay: c->OnTriggerStay(other); break;
      default: c->OnTriggerExit(other); break;
    }
  }
}

// ---- queries ----

std::optional<RaycastHit> PhysicsScene::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, std::uint32_t layerMask, bool includeTriggers) {
  const float len = glm::length(direction);
  if (!(len > 1e-8f) || !std::isfinite(len) || !(maxDistance >= 0.0f) || !std::isfinite(origin.x) ||
      !std::isfinite(origin.y) || !std::isfinite(origin.z)) {
    return std::nullopt;
  }
  // See the scene as it is now, moves made since the last step included (once per query batch).
  if (queryBatchDepth_ == 0 || !queryBatchSynced_) {
    SyncFromScene();
    for (auto& b : bodies_) SyncBody(*b, false);
    UpdateWorldBoxes();
    queryBatchSynced_ = queryBatchDepth_ > 0;
  }

  const glm::vec3 dir = direction / len;
  std::optional<RaycastHit> best;
  float bestDistance = maxDistance;
  for (auto& rec : colliders_) {
    ColliderRecord& c = *rec;
    if (!c.live || c.mode == ColliderRecord::Mode::None) continue;
    if (!includeTriggers && c.collider->isTrigger()) continue;
    const int layer = c.collider->gameObject().layer();
    if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) continue;
    auto entry = c.box.Raycast(origin, dir, bestDistance);
    if (!entry) continue;
    if (best && entry->distance >= best->distance) continue;  // ties go to the older collider
    best = RaycastHit{origin + dir * entry->distance, entry->normal, entry->distance, c.collider};
    bestDistance = entry->distance;
  }
  return best;
}

}  // namespace eng
