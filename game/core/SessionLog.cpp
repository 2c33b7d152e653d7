/*
 * Appends loads and merges to two separate lists in call order; once a list holds kMaxEntries,
 * further entries only raise its dropped counter, until Clear empties both and zeroes the
 * counters.
 */
#include "game/core/SessionLog.h"

#include <utility>

namespace game {

void SessionLog::Clear() {
  loads_.clear();
  merges_.clear();
  droppedLoads_ = droppedMerges_ = 0;
}

void SessionLog::AddLoad(double time, int value, std::string pool, int position) {
  if (loads_.size() >= kMaxEntries) {
    ++droppedLoads_;
    return;
  }
  loads_.push_back({time, value, std::move(pool), position});
}

void SessionLog::AddMerge(double time, int value, const glm::vec3& position) {
  if (merges_.size() >= kMaxEntries) {
    ++droppedMerges_;
    return;
  }
  merges_.push_back({time, value, position});
}

}  // namespace game
