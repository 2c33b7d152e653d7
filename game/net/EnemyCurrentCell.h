// The cube registry of an online match (`onlyIDList`): which cube each identifier of the texts names. In
// the two-scene match it holds the opponent's mirror cubes; in the same-scene match every cube of the
// shared board (the opening cubes, the launcher cube, merged cubes and the cubes made from received
// records). Emptied at every match start.
//
// Keys are identifiers of three characters of 0-9a-z, held by their index (OnlyId.h), so a lookup for a
// record allocates nothing; an entry whose cube was destroyed reads empty and is dropped by the sweep.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace game {

class FollowingCube;

class EnemyCurrentCell : public eng::Component {
 public:
  // The live cube registered under `id`, or null.
  FollowingCube* Find(std::string_view id) const;
  bool Contains(std::string_view id) const { return Find(id) != nullptr; }
  // False (and nothing changed) for a malformed identifier or one already registered to a live cube.
  bool Register(std::string_view id, FollowingCube& cube);
  void Unregister(std::string_view id);
  void Clear() { onlyIDList_.clear(); }
  std::size_t size() const { return onlyIDList_.size(); }

  // Clears the refresh mark of every registered cube.
  void ClearMarks();
  // Unregisters every cube whose mark is still clear (and every entry whose cube is gone), handing each live
  // one to `remove`; returns how many cubes went.
  int Sweep(const std::function<void(FollowingCube&)>& remove);
  // Every live registered cube with its identifier.
  void ForEach(const std::function<void(const std::string& id, FollowingCube& cube)>& fn) const;

 private:
  std::unordered_map<int, eng::Ref<FollowingCube>> onlyIDList_;
};

}  // namespace game
