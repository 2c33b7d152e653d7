/*
 * Applies board packs to the registry of the opponent's cubes. TakePack gets a step from the
 * assembler, and that step decides whether marks are cleared, records applied and unmarked cubes
 * swept. DropText covers a text that yielded no pack, and both report a split that ends early to
 * the stats.
 */
#include "game/net/PackReceiver.h"

#include "engine/runtime/World.h"
#include "game/net/EnemyCurrentCell.h"
#include "game/net/FollowingCube.h"
#include "game/net/MatchStats.h"

namespace game {

void PackReceiver::UpdatePosAndRot(FollowingCube& cube, const CubeRecord& record) {
  cube.syncPosition = record.position;
  cube.syncRotation = TargetRotation(record.rotation);
}

void PackReceiver::TakePack(const BoardPack& pack, EnemyCurrentCell& registry, MatchStats& stats, const AddBox& add,
                            const RemoveBox& remove) {
  // Must be read before Take, which changes the count and so hides whether a split was open.
  const bool splitOpen = assembler_.newpack();
  const PackAssembler::Step step = assembler_.Take(pack.packIndex);
  if (splitOpen && (step == PackAssembler::Step::kWhole || step == PackAssembler::Step::kFirstPiece ||
                    step == PackAssembler::Step::kStray)) {
    stats.SplitAbandoned();
  }
  if (step == PackAssembler::Step::kRepeat) stats.PieceRepeat();
  if (step == PackAssembler::Step::kStray) stats.PieceStray();
  if (!PackAssembler::Applies(step)) return;
  if (PackAssembler::ClearsMarks(step)) registry.ClearMarks();
  for (const CubeRecord& r : pack.cubes) {
    if (FollowingCube* known = registry.Find(r.onlyID)) {
      known->asked = true;
      UpdatePosAndRot(*known, r);
      continue;
    }
    if (FollowingCube* made = add(r)) {
      // Marked at once, or the sweep at the end of this pack would remove the cube just made.
      made->asked = true;
      UpdatePosAndRot(*made, r);
      registry.Register(r.onlyID, *made);
    }
  }
  if (PackAssembler::Sweeps(step)) {
    registry.Sweep(remove);
    if (step == PackAssembler::Step::kLastPiece) stats.SplitReceived();
  }
}

void PackReceiver::DropText(MatchStats& stats) {
  // Has to precede Drop, after which newpack() is false.
  if (assembler_.newpack()) stats.SplitAbandoned();
  assembler_.Drop();
}

}  // namespace game
