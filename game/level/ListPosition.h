// The column work lists of level building: one list of cube codes per column, columns 1 to 14 in entries
// 0 to 13. The builder fills them from a level's cubes, sorts each largest code first (so obstacle codes,
// 10000 and up, stand below the numbered cubes) and stacks each column from slot 0 upward.
#pragma once

#include "engine/runtime/Component.h"

#include <cstdint>
#include <vector>

namespace game {

struct ListP {
  std::vector<std::int32_t> size;  // the codes of one column
};

class ListPosition : public eng::Component {
 public:
  std::vector<ListP> listP;

  static constexpr int kColumns = 14;
  static constexpr float kSlotPitch = 2.5f;  // height from one stacked slot to the next

  // Empties the lists: 14 new empty columns.
  void ClearAll();

  // Height of stack floor `floor` (from 1) over its column's base: (floor - 1) x 2.5 - 0.5.
  static float DealHight(int floor);
  // How many slots stack under a lid `lidHeight` above the column bases: the slots whose top (height plus
  // half a pitch) is at most the lid. A lid at 24 holds 10.
  static int SlotsUnder(float lidHeight);
};

}  // namespace game
