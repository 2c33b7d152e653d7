// The level table: the ordered list of level records. Empty until its feature lands.
#pragma once

#include <string>
#include <vector>

namespace game {

struct LvData {
  std::string e_cubedata;
  std::string e_aim;
  std::string e_step;
};

class LevelData {
 public:
  std::vector<LvData> lvDatas;
};

}  // namespace game
