// The receiving side of split boards: decides, for each board pack that was read whole, what the receiver
// does with it. One per opponent receiver (its `passcount` and `newpack`); Reset at match start.
//
// The receiver keeps a mark (`asked`) on every registered cube. A whole board clears the marks, applies its
// records and removes every cube left unmarked (the sweep). A split clears the marks at its first piece and
// sweeps after its last, so a cube missing from all pieces disappears only once the board is complete.
//
// Pieces carry no identity of their split, so after a lost piece the receiver cannot tell two splits apart.
// The rules keep a broken split from removing cubes that are still on the sender's board:
//   - index 0 (or below): a whole board; a split in progress is abandoned;
//   - the next expected index: applied; after index 1 the split is complete and swept;
//   - the index just applied, again: a repeat, skipped;
//   - any other index of 2 or more: the first piece of a new split (the old one is abandoned unswept);
//   - a 1 that is not expected: a last piece without its split, dropped; a split in progress ends unswept;
//   - a piece that could not be read (Drop): the split in progress ends unswept.
// So a lost piece costs at most one sweep; the next whole board, or the next split received complete,
// restores the mirror exactly.
#pragma once

#include <cstdint>

namespace game {

class PackAssembler {
 public:
  enum class Step {
    kWhole,       // clear the marks, apply, sweep
    kFirstPiece,  // clear the marks, apply
    kPiece,       // apply
    kLastPiece,   // apply, sweep
    kRepeat,      // skip
    kStray,       // skip
  };
  static bool ClearsMarks(Step s) { return s == Step::kWhole || s == Step::kFirstPiece; }
  static bool Applies(Step s) { return s != Step::kRepeat && s != Step::kStray; }
  static bool Sweeps(Step s) { return s == Step::kWhole || s == Step::kLastPiece; }

  // The step for a pack read whole with this index.
  Step Take(std::int32_t packIndex);
  // A board or turn text that could not be read: the split in progress, if any, ends without its sweep.
  void Drop() { passcount_ = 0; }
  void Reset() { passcount_ = 0; }

  // Pieces still expected of the split being received; the next one must carry this index.
  std::int32_t passcount() const { return passcount_; }
  // A split is being received.
  bool newpack() const { return passcount_ > 0; }

 private:
  std::int32_t passcount_ = 0;
};

}  // namespace game
