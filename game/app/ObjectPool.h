// A pool of reusable objects of type T: Get hands out a free one (or makes a new one, counted in countAll)
// and runs the on-get action on it; Release runs the on-release action and keeps it for the next Get. The
// pool owns every object it ever made; what Get returns stays valid for the pool's lifetime.
//
//     game::ObjectPool<Spark> sparks({}, [](Spark& s) { s.Reset(); });
//     Spark* s = sparks.Get();
//     ...
//     sparks.Release(s);
//
// Releasing an object that is already free (twice in a row, or any time before it was got again) or one
// the pool never made is a caller's fault: it is reported ("Internal error. Trying to destroy object that
// is already released to pool.") and ignored, so the same object is never handed out twice. Main thread.
#pragma once

#include <spdlog/spdlog.h>

#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

namespace game {

template <class T>
class ObjectPool {
 public:
  using Action = std::function<void(T&)>;
  static constexpr const char* kDoubleRelease =
      "Internal error. Trying to destroy object that is already released to pool.";

  explicit ObjectPool(Action onGet = {}, Action onRelease = {})
      : onGet_(std::move(onGet)), onRelease_(std::move(onRelease)) {}
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  T* Get() {
    T* element = nullptr;
    if (free_.empty()) {
      all_.push_back(std::make_unique<T>());
      element = all_.back().get();
      mine_.insert(element);
    } else {
      element = free_.back();
      free_.pop_back();
      freeSet_.erase(element);
    }
    if (onGet_) onGet_(*element);
    return element;
  }

  // False (with the report) when the element was already free or is not the pool's.
  bool Release(T* element) {
    if (!element || !mine_.contains(element) || freeSet_.contains(element)) {
      spdlog::error(kDoubleRelease);
      return false;
    }
    if (onRelease_) onRelease_(*element);
    free_.push_back(element);
    freeSet_.insert(element);
    return true;
  }

  int countAll() const { return static_cast<int>(all_.size()); }
  int countInactive() const { return static_cast<int>(free_.size()); }
  int countActive() const { return countAll() - countInactive(); }

 private:
  Action onGet_, onRelease_;
  std::vector<std::unique_ptr<T>> all_;
  std::vector<T*> free_;  // the stack of free elements, last released on top
  std::unordered_set<const T*> mine_, freeSet_;
};

}  // namespace game
