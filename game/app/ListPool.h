// Pooled lists: scratch vectors for work done every frame (a text's outline copies its glyphs into one),
// so their memory is reused instead of allocated each time. One pool per element type; a released list
// comes back empty (its capacity kept). Main thread.
//
//     std::vector<eng::PlacedGlyph>* glyphs = game::ListPool<eng::PlacedGlyph>::Get();
//     ...
//     game::ListPool<eng::PlacedGlyph>::Release(glyphs);
#pragma once

#include "game/app/ObjectPool.h"

#include <vector>

namespace game {

template <class T>
class ListPool {
 public:
  static std::vector<T>* Get() { return Pool().Get(); }
  static bool Release(std::vector<T>* list) { return Pool().Release(list); }
  static ObjectPool<std::vector<T>>& Pool() {
    static ObjectPool<std::vector<T>> pool({}, [](std::vector<T>& l) { l.clear(); });
    return pool;
  }
};

}  // namespace game
