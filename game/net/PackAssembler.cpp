/*
 * Maps each pack index to a step, keeping only the number of pieces still expected.
 */
#include "game/net/PackAssembler.h"

namespace game {

PackAssembler::Step PackAssembler::Take(std::int32_t packIndex) {
  if (packIndex <= 0) {
    passcount_ = 0;
    return Step::kWhole;
  }
  // Indices 3, 2, 1 give kFirstPiece, kPiece, kLastPiece while passcount_ goes 2, 1, 0; another 1
  // after that is kStray.
  if (newpack() && packIndex == passcount_) {
    --passcount_;
    return passcount_ == 0 ? Step::kLastPiece : Step::kPiece;
  }
  if (newpack() && packIndex - 1 == passcount_) return Step::kRepeat;
  if (packIndex >= 2) {
    passcount_ = packIndex - 1;
    return Step::kFirstPiece;
  }
  passcount_ = 0;
  return Step::kStray;
}

}  // namespace game
