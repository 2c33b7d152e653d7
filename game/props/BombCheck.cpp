#include "game/props/BombCheck.h"

#include "engine/physics/Collider.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/core/CellBox.h"
#include "game/core/GameManager.h"
#include "game/props/CellBomb.h"

namespace game {

void BombCheck::OnTriggerEnter(eng::Collider& other) {
  GameManager* gm = GameManager::instance;
  eng::GameObject& o = other.gameObject();
  if (!gm || o.destroyed() || !CellBomb::IsNumbered(o.tag())) return;
  const eng::GameObject* pool = gm->shootPool.Get();
  if (!pool || o.transform().parent() != &pool->transform()) return;
  // A cube on its way out reacts to nothing more: it neither merges nor ends the game while it shrinks.
  if (CellBox* cube = o.GetComponent<CellBox>()) cube->die = true;
  gm->DoSmallDestroy(o, kShrink);
}

}  // namespace game
