// Board clears: every cube in play is marked dying, optionally swept one by one with an explosion, then
// removed; a restart then starts a new game. The sweep's handle is kept: every restart and exit stops the
// one under way (StopSessionWork), so a sweep never starts a game behind the menu or a second one.
#include "game/core/GameManager.h"

#include "engine/render/Look.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/app/Device.h"
#include "game/app/ModeManager.h"
#include "game/core/CellBox.h"

namespace game {

void GameManager::DestroyPart(bool back, float t) {
  // Two sweeps at once would each end in a new game.
  StopRoutine(sweepRoutine_);
  sweepRoutine_ = StartRoutine(DestroyPartRoutine(back, t));
}

void GameManager::ShowExplosionAt(const glm::vec3& position) {
  eng::GameObject* fxPool = effectPool.Get();
  if (!fxPool || bombParticale.empty()) return;
  if (eng::GameObject* fx = world().Instantiate(bombParticale, &fxPool->transform())) {
    fx->transform().SetLocalScale(2.0f);
    fx->transform().SetPosition(position);
  }
}

void GameManager::HapticOnIPhone() {
  if (Device::instance && Device::instance->iPhone && ModeManager::instance) ModeManager::instance->HapTic(1);
}

bool GameManager::sweeping() const { return world().scheduler().IsRunning(sweepRoutine_); }

eng::Routine GameManager::DestroyPartRoutine(bool back, float t) {
  for (const eng::Ref<CellBox>& ref : allCellBoxList) {
    if (CellBox* c = ref.Get()) c->die = true;
  }
  if (t > 0.01f) {
    std::vector<eng::ObjectRef> children;
    if (eng::GameObject* pool = shootPool.Get()) {
      for (eng::Transform* c : pool->transform().children()) children.push_back(c->gameObject().ref());
    }
    for (const eng::ObjectRef& ref : children) {
      eng::GameObject* child = ref.Get();
      if (!child) continue;
      ShowExplosionAt(child->transform().position());
      co_await eng::WaitSeconds{t};
      child = ref.Get();
      if (!child) continue;
      if (eng::Look* look = child->GetComponent<eng::Look>()) look->SetEnabled(false);
      if (!back) HapticOnIPhone();
    }
  }
  DestroyChildren(shootPool);
  if (!back) StartInit();
}

}  // namespace game
