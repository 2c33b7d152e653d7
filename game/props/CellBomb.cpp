#include "game/props/CellBomb.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Look.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/app/AudioManager.h"
#include "game/app/ModeManager.h"
#include "game/core/GameManager.h"

#include <glm/common.hpp>

#include <charconv>

namespace game {

bool CellBomb::IsNumbered(std::string_view label) {
  if (label.empty() || label.size() > 6 || label.front() == '0') return false;
  int v = 0;
  const auto [end, ec] = std::from_chars(label.data(), label.data() + label.size(), v);
  if (ec != std::errc() || end != label.data() + label.size()) return false;
  return v >= 2 && v <= (1 << 18) && (v & (v - 1)) == 0;
}

void CellBomb::Awake() {
  newbone = true;
  if (auto* body = gameObject().GetComponent<eng::Rigidbody>()) body->SetIsKinematic(true);
}

void CellBomb::Update() {
  if (die || locked || !canCheck) return;
  timer -= time().deltaTime;
  if (timer <= 0.0f) {
    die = true;
    AutoBomb();
  }
}

void CellBomb::OnTriggerEnter(eng::Collider& other) {
  if (!canCheck || !newbone) return;
  const eng::GameObject& o = other.gameObject();
  if (o.CompareTag("Ground") || o.CompareTag("red") || o.CompareTag("Untagged")) return;
  newbone = false;
  if (GameManager* gm = GameManager::instance) gm->LoadRandomBox(false);
}

void CellBomb::OnTriggerStay(eng::Collider& other) {
  // Only a shot bomb reacts, and only once; during the merge cooldown nothing reacts.
  if (!canCheck || exploded()) return;
  if (GameManager* gm = GameManager::instance; gm && gm->iscold) return;
  if (!IsNumbered(other.gameObject().tag())) return;
  locked = true;
  Explode();
}

void CellBomb::AutoBomb() {
  die = true;
  Explode();
}

void CellBomb::Explode() {
  if (ModeManager::instance) ModeManager::instance->HapTic(2);
  if (auto* body = gameObject().GetComponent<eng::Rigidbody>()) body->SetIsKinematic(true);
  // The bomb has gone: its own box stops taking part, so nothing bumps into an invisible bomb.
  for (eng::BoxCollider* box : gameObject().GetComponents<eng::BoxCollider>()) box->SetEnabled(false);
  SendOutParticle();
  ShowBlastRange();
  if (eng::Look* look = meshRenderer.Get()) look->SetEnabled(false);
  Invoke(kDesTroyBomb, kBlastLife, [this] { DesTroyBomb(); });
  if (AudioManager::instance) AudioManager::instance->OnBombExplotion();
  // A bomb that touched nothing but the floor has loaded nothing yet.
  if (newbone) {
    newbone = false;
    if (GameManager* gm = GameManager::instance) gm->LoadRandomBox(false);
  }
}

void CellBomb::ShowBlastRange() {
  eng::GameObject* range = checkRange.Get();
  if (!range) return;
  range->SetActive(true);
  // The range is the same size in the world whatever the bomb's scale (it may still be growing when shot).
  const glm::vec3 scale = glm::max(glm::abs(range->transform().lossyScale()), glm::vec3(1e-4f));
  if (auto* box = range->GetComponent<eng::BoxCollider>()) {
    box->SetSize(blastSize / scale);
    box->SetEnabled(true);
  }
}

void CellBomb::SendOutParticle() {
  eng::GameObject* fx = bombParticle.Get();
  if (!fx) return;
  // The effect outlives the bomb: it goes on in the effect pool, which removes it when it is over.
  GameManager* gm = GameManager::instance;
  eng::GameObject* pool = gm ? gm->effectPool.Get() : nullptr;
  fx->transform().SetParent(pool ? &pool->transform() : nullptr, true);
  fx->SetActive(true);
}

void CellBomb::DesTroyBomb() { world().Destroy(gameObject()); }

}  // namespace game
