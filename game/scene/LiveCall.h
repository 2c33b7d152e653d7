#pragma once

#include "engine/runtime/Handle.h"

#include <functional>

namespace game {

// A button's action: calls `fn` on `target` while it lives and does nothing once it is gone, so a press
// that arrives after its screen was torn down is harmless.
template <class T>
std::function<void()> LiveCall(eng::Ref<T> target, void (T::*fn)()) {
  return [target, fn] {
    if (T* t = target.Get()) (t->*fn)();
  };
}

template <class T>
std::function<void()> LiveCall(T& target, void (T::*fn)()) {
  return LiveCall(eng::Ref<T>(&target), fn);
}

}  // namespace game
