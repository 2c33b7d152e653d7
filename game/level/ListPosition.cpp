/*
 * Resets the column lists and converts stack floors to heights.
 */
#include "game/level/ListPosition.h"

namespace game {

void ListPosition::ClearAll() {
  listP.clear();
  listP.resize(kColumns);
}

float ListPosition::DealHight(int floor) { return static_cast<float>(floor - 1) * kSlotPitch - 0.5f; }

int ListPosition::SlotsUnder(float lidHeight) {
  // For a lid at 24, floor 10 tops out at 23.25 and floor 11 at 25.75, giving 10.
  int slots = 0;
  while (slots < 1000 && DealHight(slots + 1) + kSlotPitch * 0.5f <= lidHeight) ++slots;
  return slots;
}

}  // namespace game
