// The level table: the ordered list of levels. Entry 0 is level 1; the number of levels is the length of the
// list and nothing else fixes it. LevelLoader makes one from data/levels.json, checked whole; the game keeps
// it for the run and never changes it.
#pragma once

#include "game/level/LvData.h"

#include <vector>

namespace game {

class LevelData {
 public:
  std::vector<LvData> levelData;
};

}  // namespace game
