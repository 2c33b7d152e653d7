#include "game/net/CellBoxSame.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/core/GameManager.h"
#include "game/net/EnemyCurrentCell.h"
#include "game/net/MetaGameController.h"
#include "game/net/TurnMatch.h"

#include <glm/geometric.hpp>

#include <charconv>

namespace game {

namespace {

bool TagIsValue(const std::string& tag, int value) {
  char buf[12];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return tag.size() == static_cast<std::size_t>(r.ptr - buf) && tag.compare(0, tag.size(), buf, tag.size()) == 0;
}

}  // namespace

void CellBoxSame::SetEnemyControl(bool on) {
  const bool wasFollowing = enemyControl;
  enemyControl = on;
  eng::Rigidbody* body = rb.Get();
  if (!body) return;
  if (on) {
    // Until the first text says otherwise the cube holds where it is.
    syncPosition = body->position();
    syncRotation = body->rotation();
    body->SetIsKinematic(true);
  } else {
    // Taking the board: a cube still gliding (the texts came in a burst after a reconnect) starts from
    // where the other side left it, at rest, so both sides go on from the same board.
    if (wasFollowing) {
      transform().SetPosition(syncPosition);
      transform().SetRotation(syncRotation);
    }
    body->SetIsKinematic(false);
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
    body->WakeUp();
  }
}

void CellBoxSame::OnTriggerStay(eng::Collider& other) {
  if (enemyControl || !canCheck || locked) return;
  GameManager* gm = GameManager::instance;
  // Merges are made by the side that holds the turn: once it has passed, the board is the other side's to
  // run, and a merge made here too would be made twice (both sides would win on it).
  if (!gm || gm->iscold || !gm->myturn) return;
  eng::GameObject& o = other.gameObject();
  if (o.destroyed() || !TagIsValue(o.tag(), id)) return;
  locked = true;
  const eng::GameObject* pivot = gm->firePoint.Get();
  if (!pivot) return;
  const glm::vec3 from = pivot->transform().position();
  // Only the cube nearer the launcher pivot merges; at equal distances neither does.
  if (glm::distance(o.transform().position(), from) <= glm::distance(transform().position(), from)) return;
  TurnMatch* match = TurnMatch::instance;
  if (!match) return;
  if (MetaGameController* meta = match->game.Get(); meta && meta->enemyCurrentCell) {
    meta->enemyCurrentCell->Unregister(onlyID);
    if (const CellBoxSame* partner = o.GetComponent<CellBoxSame>()) meta->enemyCurrentCell->Unregister(partner->onlyID);
  }
  canCheck = false;
  match->CreatNewCubeSame(2 * id, transform());
  gm->DoSmallDestroy(gameObject(), 0.2f);
  gm->DoSmallDestroy(o, 0.2f);
}

}  // namespace game
