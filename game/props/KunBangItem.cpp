/*
 * Runs a loose binding from its release to its collection, and makes the inert copy that decorates
 * a bound object. Release enables the component and calls Init, which grows it and starts the
 * jump; Start turns on its body and colliders; a touching cube then collects it once and the
 * controller is told its target value. Decorate leaves the component disabled, so none of this
 * begins.
 */
#include "game/props/KunBangItem.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameManager.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string>

namespace game {

namespace {

// The labels of the cubes that collect a loose binding: every cube value but the largest.
bool CollectsBinding(const std::string& tag) {
  // A tag must match one of these texts exactly; a tag above 32768, such as "65536", does not
  // collect.
  static constexpr std::array<std::string_view, 15> kLabels{"2",   "4",    "8",    "16",   "32",
                                                            "64",  "128",  "256",  "512",  "1024",
                                                            "2048", "4096", "8192", "16384", "32768"};
  for (std::string_view l : kLabels) {
    if (tag == l) return true;
  }
  return false;
}

}  // namespace

void KunBangItem::Start() {
  if (eng::Rigidbody* body = rb.Get()) {
    body->SetEnabled(true);
    body->SetIsKinematic(false);
  }
  for (const eng::Ref<eng::BoxCollider>& c : colliders) {
    if (eng::BoxCollider* box = c.Get()) box->SetEnabled(true);
  }
}

void KunBangItem::Init(int type) {
  itemType = type;
  // Other kinds only record `itemType`: they keep their size and neither grow nor jump.
  if (type != 1) return;
  size = -1;
  eng::tween::Scale(transform(), kLooseScale, 0.45f);
  StartRoutine(JumpAnim());
}

eng::Routine KunBangItem::JumpAnim() {
  co_await eng::WaitRealSeconds{0.01f};
  eng::Rigidbody* body = rb.Get();
  if (!body) co_return;
  AddRandomRotate(*body);
  body->AddForce(glm::vec3(0.0f, static_cast<float>(world().random().Range(1600, 1800)), 0.0f));
}

void KunBangItem::AddRandomRotate(eng::Rigidbody& body) {
  body.AddTorque(world().random().Vector(-1500, 1500), eng::ForceMode::Impulse);
}

void KunBangItem::Update() {
  // Catches the end of a shrink. A template starting below 0.15 risks being destroyed before its
  // growth tween lifts it.
  if (transform().localScale().x < 0.15f) world().Destroy(gameObject());
}

void KunBangItem::OnTriggerStay(eng::Collider& other) {
  if (beCollect || !CollectsBinding(other.gameObject().tag())) return;
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  // Set first, because the stay callback repeats while the two touch and the item must count once.
  beCollect = true;
  gm->DoSmallDestroy(gameObject(), 0.05f);
  // Still reads this item's transform, so the object has to outlive the call above.
  gm->DealIfTargetSize(size, transform());
}

void KunBangItem::Report(nlohmann::json& out) const {
  out["itemType"] = itemType;
  out["size"] = size;
  out["beCollect"] = beCollect;
}

eng::GameObject* KunBangItem::Decorate(eng::World& world, std::string_view item, eng::Transform& holder) {
  eng::GameObject* o = world.Instantiate(item, &holder);
  if (!o) return nullptr;
  o->transform().SetLocalPosition({0.0f, 0.0f, 0.08f});
  o->transform().SetLocalEulerAngles({0.0f, 0.0f, 300.0f});
  o->transform().SetLocalScale(1.02f);
  if (KunBangItem* k = o->GetComponent<KunBangItem>()) k->SetEnabled(false);
  return o;
}

KunBangItem* KunBangItem::Release(eng::World& world, std::string_view item, eng::Transform& pool,
                                  const glm::vec3& localPos) {
  eng::GameObject* o = world.Instantiate(item, &pool);
  if (!o) return nullptr;
  o->transform().SetLocalPosition(localPos);
  KunBangItem* k = o->GetComponent<KunBangItem>();
  if (!k) return nullptr;
  k->SetEnabled(true);
  k->Init(1);
  return k;
}

}  // namespace game
