// MetaGameController builds the texts the own side sends in an online match: the board packs of the own
// two-scene board (PackCellData) and of the shared same-scene board (PackNetCellData), the opening layout
// of the same-scene match (GetRandomInitData), and the cube identifiers (GetRandomOnlyID).
//
// It works on plain values: the caller lists the cubes of a container (BoardCube, in child order and in
// the container's local coordinates) and sends the text it composes from the result, e.g.
//
//   BoardMessage m{currentSource, lose, meta.PackCellData(cubes)};
//   std::string text;
//   m.Write(text);
//
// The two boards share one packing state (one match at a time); ResetPacking belongs to every match start.
#pragma once

#include "game/net/BoardPacker.h"
#include "game/net/BoardSpace.h"
#include "game/net/OpeningLayout.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace eng {
class Random;
}

namespace game {

// Whether an identifier is taken (registered, or on the board).
using OnlyIdInUse = std::function<bool(std::string_view id)>;

// The two texts of one opening layout: the one to send and the mirrored one the sender places itself.
struct RandomInitData {
  OpeningLayout send;
  OpeningLayout own;
};

class MetaGameController {
 public:
  // The values an opening cube may carry.
  static constexpr std::array<std::int32_t, 6> str{2, 4, 8, 16, 32, 64};

  // The lanes of the two boards in their containers' local coordinates (see BoardSpace.h); the mirror
  // constants are fixed.
  MetaGameController(const PositionBox& twoSceneLane, const PositionBox& sameSceneLane)
      : twoSceneBoard{twoSceneLane, kTwoSceneMirror}, sameSceneBoard{sameSceneLane, kSameSceneMirror} {}

  // The pack to send this frame for the own two-scene board (`myCellPool`) or the shared board
  // (`netCellTransform`). Valid until the next pack call.
  const BoardPack& PackCellData(std::span<const BoardCube> cubes) { return packer.Pack(cubes, twoSceneBoard); }
  const BoardPack& PackNetCellData(std::span<const BoardCube> cubes) {
    return packer.Pack(cubes, sameSceneBoard);
  }
  void ResetPacking() { packer.Reset(); }

  // A new opening layout: 2 to 4 cubes, each of a value from `str`, a fresh identifier, coordinates a from
  // -5 to 5 and b from -1 to 1 (rounded to the written two decimals, so both sides hold the same numbers).
  // `send` places a cube at (a, b, 0), `own` at (-a, -b, 0). Placing `own` and scheduling the start are
  // the caller's.
  static RandomInitData GetRandomInitData(eng::Random& random, const OnlyIdInUse& inUse);

  // A 3-character identifier drawn from `random` (the world's seeded generator), drawn again while
  // `inUse` says it is taken; after 64 taken draws the first free one following the last draw. Empty only
  // when all 46656 are taken.
  static std::string GetRandomOnlyID(eng::Random& random, const OnlyIdInUse& inUse);

  BoardSpace twoSceneBoard;
  BoardSpace sameSceneBoard;
  BoardPacker packer;
};

}  // namespace game
