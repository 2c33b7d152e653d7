// What a level must also satisfy in the scene it is built in: its stacks stay under the lane's lid, and the
// launcher keeps a value to offer once the level's exclusions are taken out. The scene supplies both as
// plain values, so the level code needs nothing of the scene itself. Left at their defaults the rules
// reject every level.
#pragma once

#include "game/level/LevelError.h"
#include "game/level/LevelRecord.h"
#include "game/level/LvData.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

struct LevelRules {
  float lidHeight = 0.0f;                   // the lid's height over the column bases
  std::vector<std::string> launcherValues;  // the values the launcher draws from (GameManager::strList)

  // The most cubes (and empty slots) one column may stack.
  int MaxStack() const;

  // The first fault of `record` (read from `level`) under these rules, or nothing.
  std::optional<LevelError> Check(const LvData& level, const LevelRecord& record) const;
};

}  // namespace game
