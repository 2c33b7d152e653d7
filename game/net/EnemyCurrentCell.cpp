/*
 * Maps identifiers to cubes through weak entries that may outlive their cube. Applying a whole
 * board takes three steps in order: ClearMarks, then setting `asked` on each cube the board names,
 * then Sweep, which removes the rest. Skipping the first step would let cubes survive on marks
 * from an earlier board.
 */
#include "game/net/EnemyCurrentCell.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/net/FollowingCube.h"
#include "game/net/OnlyId.h"

#include <vector>

namespace game {

namespace {

// A handle can still resolve to a cube already marked destroyed, so both are tested.
bool Live(const eng::Ref<FollowingCube>& ref) {
  const FollowingCube* c = ref.Get();
  return c && !c->gameObject().destroyed();
}

}  // namespace

FollowingCube* EnemyCurrentCell::Find(std::string_view id) const {
  const int key = OnlyIdIndex(id);
  if (key < 0) return nullptr;
  const auto it = onlyIDList_.find(key);
  return it != onlyIDList_.end() && Live(it->second) ? it->second.Get() : nullptr;
}

bool EnemyCurrentCell::Register(std::string_view id, FollowingCube& cube) {
  const int key = OnlyIdIndex(id);
  if (key < 0) return false;
  auto [it, inserted] = onlyIDList_.try_emplace(key, &cube);
  if (inserted) return true;
  // Registering the same cube again succeeds, and an entry whose cube is gone is taken over by the
  // new one.
  if (Live(it->second) && it->second.Get() != &cube) return false;
  it->second = eng::Ref<FollowingCube>(&cube);
  return true;
}

void EnemyCurrentCell::Unregister(std::string_view id) {
  const int key = OnlyIdIndex(id);
  if (key >= 0) onlyIDList_.erase(key);
}

void EnemyCurrentCell::ClearMarks() {
  for (auto& [key, ref] : onlyIDList_) {
    if (FollowingCube* c = ref.Get()) c->asked = false;
  }
}

int EnemyCurrentCell::Sweep(const std::function<void(FollowingCube&)>& remove) {
  int removed = 0;
  for (auto it = onlyIDList_.begin(); it != onlyIDList_.end();) {
    FollowingCube* c = it->second.Get();
    if (c && !c->gameObject().destroyed() && c->asked) {
      ++it;
      continue;
    }
    if (c && !c->gameObject().destroyed()) {
      // The iterator is held across this call, so `remove` must not register or unregister
      // anything here. Entries whose cube was already gone are erased below without being counted.
      remove(*c);
      ++removed;
    }
    it = onlyIDList_.erase(it);
  }
  return removed;
}

void EnemyCurrentCell::ForEach(const std::function<void(const std::string& id, FollowingCube& cube)>& fn) const {
  for (const auto& [key, ref] : onlyIDList_) {
    if (Live(ref)) fn(OnlyIdAt(key), *ref.Get());
  }
}

}  // namespace game
