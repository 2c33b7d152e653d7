// What the two receivers of an opponent's board share: taking each board pack read whole by the rules of
// PackAssembler, applying its records to the cube registry (a new identifier makes a cube, a known one gets
// new targets), and the refresh sweep after a whole board. `lockfr` guards a receiver against applying a
// second text before the first is finished; it is cleared on every way out (LockText).
#pragma once

#include "game/net/BoardPack.h"
#include "game/net/PackAssembler.h"

#include <functional>

namespace game {

class EnemyCurrentCell;
class FollowingCube;
class MatchStats;

class PackReceiver {
 public:
  // Makes the cube of a record that is not registered yet (registered by the caller); null when it cannot.
  using AddBox = std::function<FollowingCube*(const CubeRecord& record)>;
  // Shrinks away a cube the sweep removed.
  using RemoveBox = std::function<void(FollowingCube& cube)>;

  std::int32_t passcount() const { return assembler_.passcount(); }
  bool newpack() const { return assembler_.newpack(); }
  bool lockfr = false;

  void Reset() {
    assembler_.Reset();
    lockfr = false;
  }

 protected:
  // Sets `lockfr` for as long as it lives.
  class LockText {
   public:
    explicit LockText(bool& lock) : lock_(lock) { lock_ = true; }
    ~LockText() { lock_ = false; }
    LockText(const LockText&) = delete;
    LockText& operator=(const LockText&) = delete;

   private:
    bool& lock_;
  };

  void TakePack(const BoardPack& pack, EnemyCurrentCell& registry, MatchStats& stats, const AddBox& add,
                const RemoveBox& remove);
  // A text that could not be read: the split in progress, if any, ends without its sweep.
  void DropText(MatchStats& stats);

 private:
  static void UpdatePosAndRot(FollowingCube& cube, const CubeRecord& record);

  PackAssembler assembler_;
};

}  // namespace game
