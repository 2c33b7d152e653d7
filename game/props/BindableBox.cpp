/*
 * Attaches a binding to an obstacle and later drops a loose copy of it into the shooting pool.
 */
#include "game/props/BindableBox.h"

#include "engine/runtime/World.h"
#include "engine/runtime/GameObject.h"
#include "game/core/GameManager.h"
#include "game/props/KunBangItem.h"

#include <nlohmann/json.hpp>

namespace game {

void BindableBox::InitKunBang(int type) {
  haveKunBang = true;
  kunbangType = type;
  // Kind 1 uses entry 0. A kind without a template stays recorded above but gets no decoration.
  if (type < 1 || type > static_cast<int>(typeItems.size())) return;
  KunBangItem::Decorate(world(), typeItems[static_cast<std::size_t>(type - 1)], transform());
}

void BindableBox::ReleaseBinding() {
  GameManager* gm = Controller();
  eng::GameObject* pool = gm ? gm->shootPool.Get() : nullptr;
  if (!pool || typeItems.empty()) return;
  Flash();
  // The local position is reused under the pool unchanged, so it fits only an obstacle whose
  // parent shares the pool's frame.
  KunBangItem::Release(world(), typeItems[0], pool->transform(), transform().localPosition());
}

void BindableBox::Report(nlohmann::json& out) const {
  ObstacleBox::Report(out);
  out["haveKunBang"] = haveKunBang;
}

}  // namespace game
