// MetaGameController: the board side of an online match. It builds the texts the own side sends (the board
// packs of the own two-scene board, PackCellData, and of the shared same-scene board, PackNetCellData; the
// opening layout of the same-scene match, GetRandomInitData; the cube identifiers, GetRandomOnlyID), keeps
// one receiver per opponent (OtherPlayer, OtherPlayerOneScene) and the cube registry, and makes and removes
// the opponent's mirror cubes.
//
// The packing works on plain values: a board is its cubes listed in child order in the container's local
// coordinates (BoardCube), and the pure overloads take such a list, e.g.
//
//   BoardMessage m{currentSource, lose, meta.PackCellData(cubes)};
//   std::string text;
//   m.Write(text);
//
// The two boards share one packing state (one match at a time), reset at every match start.
//
// As a component of the scene it also runs the start-of-match step: on the first frame after a match
// started (`isStarted`, `isStartedOneScene`, set by NetMain) the registry is emptied, the receivers are made
// for the players of the room that are not the own player, the mirrors of an earlier match go, and the
// packing starts afresh. NetMain runs the step before it handles a frame too, so no frame of the match
// reaches a match without its receivers.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "game/net/BoardPacker.h"
#include "game/net/BoardSpace.h"
#include "game/net/MatchStats.h"
#include "game/net/OpeningLayout.h"
#include "game/net/OtherPlayer.h"
#include "game/net/OtherPlayerOneScene.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class GameObject;
class Random;
}  // namespace eng

namespace game {

class CellBoxSync;
class EnemyCurrentCell;
class FollowingCube;
class GameManager;
struct BattleRoom;

// Whether an identifier is taken (registered, or on the board).
using OnlyIdInUse = std::function<bool(std::string_view id)>;

// The two texts of one opening layout: the one to send and the mirrored one the sender places itself.
struct RandomInitData {
  OpeningLayout send;
  OpeningLayout own;
};

class MetaGameController : public eng::Component {
 public:
  // The values an opening cube may carry.
  static constexpr std::array<std::int32_t, 6> str{2, 4, 8, 16, 32, 64};
  // Removed mirrors shrink away over this long.
  static constexpr float kRemoveSeconds = 0.03f;

  // The lanes of the two boards in their containers' local coordinates (see BoardSpace.h); the mirror
  // constants are fixed.
  MetaGameController(const PositionBox& twoSceneLane, const PositionBox& sameSceneLane)
      : twoSceneBoard{twoSceneLane, kTwoSceneMirror}, sameSceneBoard{sameSceneLane, kSameSceneMirror} {}

  // ---- packing, on plain values ----
  // The pack to send this frame for the own two-scene board (`myCellPool`) or the shared board
  // (`netCellTransform`). Valid until the next pack call.
  const BoardPack& PackCellData(std::span<const BoardCube> cubes) { return packer.Pack(cubes, twoSceneBoard); }
  const BoardPack& PackNetCellData(std::span<const BoardCube> cubes) {
    return packer.Pack(cubes, sameSceneBoard);
  }
  void ResetPacking() { packer.Reset(); }

  // A new opening layout: 2 to 4 cubes, each of a value from `str`, a fresh identifier, coordinates a from
  // -5 to 5 and b from -1 to 1 (rounded to the written two decimals, so both sides hold the same numbers).
  // `send` places a cube at (a, b, 0), `own` at (-a, -b, 0).
  static RandomInitData GetRandomInitData(eng::Random& random, const OnlyIdInUse& inUse);

  // A 3-character identifier drawn from `random` (the world's seeded generator), drawn again while
  // `inUse` says it is taken; after 64 taken draws the first free one following the last draw. Empty only
  // when all 46656 are taken.
  static std::string GetRandomOnlyID(eng::Random& random, const OnlyIdInUse& inUse);

  // ---- the scene's boards ----
  // The pack of the own two-scene board as it is now (its frozen copy once the match's time ran out), and
  // of the shared board.
  const BoardPack& PackCellData();
  const BoardPack& PackNetCellData();
  // The own board as the opponent should see it from now on, whatever the cubes still do (the end of the
  // countdown); a new match unfreezes it.
  void FreezeBoard();
  bool boardFrozen() const { return frozen_; }
  // A pack was handed to the service: a whole board, or the last piece of a split, completes what the
  // opponent shows.
  void PackWentOut(const BoardPack& pack);
  // The last board sent whole, as the opponent reads it.
  const std::vector<CubeRecord>& lastWholeBoardSent() const { return lastWhole_; }

  // The opening of the same-scene match from this side: places the own copy at once, starts the turns
  // 2.6 s later with the opponent moving first, and returns the text to send.
  std::string GetRandomInitData();

  // ---- the start of a match ----
  // Runs the start-of-match step if one is pending.
  void StartReceiversIfPending();
  // The receivers and the registry for the players of `room` other than `ownId`.
  void StartReceivers(bool oneScene, const BattleRoom& room, std::string_view ownId);

  // ---- mirror cubes of the two-scene match ----
  // A mirror for a record: made in `enemyCellPool` at the opponent's own local position of the cube, its
  // targets the record's pose, its face for its value, growing to its value's size.
  CellBoxSync* LoadRandomBoxAsync(const CubeRecord& record);
  // Shrinks a cube away (it destroys itself once small).
  void RemoveBox(FollowingCube& cube);
  void DoSmallDestroySync(eng::GameObject& cube, float t);
  // Destroys every mirror.
  void ClearMirrors();

  void Update() override;

  // The identifier is registered or on the shared board.
  bool OnlyIdTaken(std::string_view id) const;

  BoardSpace twoSceneBoard;
  BoardSpace sameSceneBoard;
  // Where the cubes of an opening layout may lie, relative to the opening marker.
  PositionBox openingBox{{-15.0f, -11.0f, -10.0f}, {15.0f, 11.0f, 10.0f}};
  BoardPacker packer;

  eng::Ref<GameManager> gameManager;
  bool isStarted = false;
  bool isStartedOneScene = false;
  eng::Ref<EnemyCurrentCell> enemyCurrentCell;
  eng::ObjectRef enemyCellPool;
  eng::ObjectRef myCellPool;
  eng::ObjectRef netCellTransform;
  std::map<std::string, OtherPlayer, std::less<>> otherKarts;
  std::map<std::string, OtherPlayerOneScene, std::less<>> otherKartsOne;
  MatchStats stats;

 private:
  // The cubes directly in `container` as the packer takes them (numbered cubes that are not going away).
  void ListCubes(const eng::ObjectRef& container, bool sameScene);

  std::vector<BoardCube> cubes_;
  bool frozen_ = false;
  std::vector<CubeRecord> frozenCubes_;  // the own board at the freeze, in local coordinates
  std::vector<CubeRecord> lastWhole_;
};

}  // namespace game
