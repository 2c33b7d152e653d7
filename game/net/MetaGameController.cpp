/*
 * Turns the cubes of the scene into the packs and layouts an online match sends, and creates the
 * mirror cubes that show the opponent's board. A pack call lists a container's children into
 * cubes_, or takes the frozen copy, and hands the list to the one packer that both boards share.
 * StartReceivers must run before the frames of a match are handled: it makes the receivers and
 * clears the packer, the frozen copy and the last sent board of the match before.
 */
#include "game/net/MetaGameController.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/Look.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"
#include "game/core/CellBox.h"
#include "game/core/GameManager.h"
#include "game/net/BattleService.h"
#include "game/net/CellBoxSame.h"
#include "game/net/CellBoxSync.h"
#include "game/net/EnemyCurrentCell.h"
#include "game/net/MirrorMapping.h"
#include "game/net/NetMain.h"
#include "game/net/OnlyId.h"
#include "game/net/TurnMatch.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Random draws tried before GetRandomOnlyID stops drawing and walks through the identifiers in
// order.
constexpr int kDraws = 64;

// The value a coordinate has once written with two decimals.
float TwoDecimals(float v) { return std::round(v * 100.0f) / 100.0f; }

}  // namespace

std::string MetaGameController::GetRandomOnlyID(eng::Random& random, const OnlyIdInUse& inUse) {
  std::string id;
  for (int i = 0; i < kDraws; ++i) {
    id = CellBox::Str(random);
    if (!inUse(id)) return id;
  }
  // The walk starts after the last draw, which is known to be taken, and visits every other
  // identifier once, wrapping at the end: with 46656 identifiers, a last draw at index 46655
  // continues at 0.
  const int last = OnlyIdIndex(id);
  for (int step = 1; step < kOnlyIdCount; ++step) {
    std::string next = OnlyIdAt((last + step) % kOnlyIdCount);
    if (!inUse(next)) return next;
  }
  return {};
}

RandomInitData MetaGameController::GetRandomInitData(eng::Random& random, const OnlyIdInUse& inUse) {
  RandomInitData data;
  const int count = random.Range(2, 4);
  // The cubes already drawn for this layout are neither registered nor on the board yet, so they
  // are checked here as well; otherwise two cubes of one layout could share an identifier.
  const auto taken = [&](std::string_view id) {
    const auto same = [&](const CubeRecord& r) { return r.onlyID == id; };
    return inUse(id) || std::any_of(data.send.cubes.begin(), data.send.cubes.end(), same);
  };
  for (int i = 0; i < count; ++i) {
    CubeRecord r;
    r.value = str[static_cast<std::size_t>(random.Range(0, static_cast<int>(str.size()) - 1))];
    r.onlyID = GetRandomOnlyID(random, taken);
    // A draw of 3.14159 becomes 3.14. Rounding comes before the negation below, so the two layouts
    // hold exact opposites of the same numbers.
    const float a = TwoDecimals(random.Range(-5.0f, 5.0f));
    const float b = TwoDecimals(random.Range(-1.0f, 1.0f));
    r.rotation = glm::quat(0.0f, 0.0f, 0.0f, 0.0f);
    r.position = {a, b, 0.0f};
    data.send.cubes.push_back(r);
    r.position = {-a, -b, 0.0f};
    data.own.cubes.push_back(r);
  }
  return data;
}

// ---- the scene's boards ----

void MetaGameController::ListCubes(const eng::ObjectRef& container, bool sameScene) {
  // Cleared before the container is looked up, so a missing container gives an empty board and not
  // the cubes of the previous call.
  cubes_.clear();
  const eng::GameObject* pool = container.Get();
  if (!pool) return;
  for (const eng::Transform* t : pool->transform().children()) {
    const eng::GameObject& o = t->gameObject();
    // Only numbered cubes that stay: a cube shrinking away (label "Die") is no longer on the board.
    if (o.destroyed() || o.tag() == "Die") continue;
    if (sameScene) {
      if (const CellBoxSame* c = o.GetComponent<CellBoxSame>()) {
        cubes_.push_back({c->id, c->onlyID, t->localPosition(), t->localRotation()});
      }
    } else if (const CellBox* c = o.GetComponent<CellBox>(); c && !c->die) {
      cubes_.push_back({c->id, c->onlyID, t->localPosition(), t->localRotation()});
    }
  }
}

const BoardPack& MetaGameController::PackCellData() {
  // A frozen board is listed from the stored records, so cubes that move, merge or vanish
  // afterwards no longer change what is sent.
  if (frozen_) {
    cubes_.clear();
    for (const CubeRecord& r : frozenCubes_) cubes_.push_back({r.value, r.onlyID, r.position, r.rotation});
  } else {
    ListCubes(myCellPool, false);
  }
  return PackCellData(cubes_);
}

const BoardPack& MetaGameController::PackNetCellData() {
  ListCubes(netCellTransform, true);
  return PackNetCellData(cubes_);
}

void MetaGameController::FreezeBoard() {
  ListCubes(myCellPool, false);
  frozenCubes_.clear();
  // The identifiers are turned into strings of their own, because the records have to outlast the
  // cubes they were read from.
  for (const BoardCube& c : cubes_) frozenCubes_.push_back({c.id, std::string(c.onlyID), c.localPosition, c.localRotation});
  frozen_ = true;
  // The frozen board goes out from its first piece.
  packer.Reset();
}

void MetaGameController::PackWentOut(const BoardPack& pack) {
  // Above 1 the board is not complete for the opponent yet, so nothing is recorded. At 1 a split
  // is counted, and at 1 or below the packer's board becomes the last whole one. It is copied
  // because the span does not own its cubes.
  if (pack.packIndex > 1) return;
  if (pack.packIndex == 1) stats.SplitSent();
  const std::span<const CubeRecord> board = packer.lastBoard();
  lastWhole_.assign(board.begin(), board.end());
}

bool MetaGameController::OnlyIdTaken(std::string_view id) const {
  // The registry is asked first; the walk over the shared board then catches cubes that are not
  // registered. A destroyed cube no longer holds its identifier.
  if (const EnemyCurrentCell* registry = enemyCurrentCell.Get(); registry && registry->Contains(id)) return true;
  const eng::GameObject* board = netCellTransform.Get();
  if (!board) return false;
  for (const eng::Transform* t : board->transform().children()) {
    const CellBoxSame* c = t->gameObject().GetComponent<CellBoxSame>();
    if (c && !t->gameObject().destroyed() && c->onlyID == id) return true;
  }
  return false;
}

std::string MetaGameController::GetRandomInitData() {
  const RandomInitData data = GetRandomInitData(world().random(), [this](std::string_view id) { return OnlyIdTaken(id); });
  // Without a TurnMatch nothing is placed on this side, but the text is still returned.
  if (TurnMatch* match = TurnMatch::instance) {
    match->RealStartGame();
    match->CreatBoxInSceneOne(data.own);
  }
  std::string text;
  data.send.Write(text);
  return text;
}

// ---- the start of a match ----

void MetaGameController::Update() { StartReceiversIfPending(); }

void MetaGameController::StartReceiversIfPending() {
  if (!isStarted && !isStartedOneScene) return;
  const NetMain* net = NetMain::instance;
  // If both flags are set, the two-scene match wins. Both are cleared before the receivers are
  // made, so whichever comes first, Update or NetMain's frame handling, runs the step and the
  // other finds nothing pending.
  const bool oneScene = isStartedOneScene && !isStarted;
  isStarted = isStartedOneScene = false;
  StartReceivers(oneScene, net ? net->Room() : BattleRoom{}, net ? net->PlayerId() : std::string());
}

void MetaGameController::StartReceivers(bool oneScene, const BattleRoom& room, std::string_view ownId) {
  if (EnemyCurrentCell* registry = enemyCurrentCell.Get()) registry->Clear();
  otherKarts.clear();
  otherKartsOne.clear();
  for (const BattlePlayer& p : room.players) {
    // The own player gets no receiver. The frame handlers look receivers up by player id, and this
    // is how they pass over the own items in a frame.
    if (p.id == ownId) continue;
    if (oneScene) otherKartsOne.try_emplace(p.id, *this);
    else otherKarts.try_emplace(p.id, *this);
  }
  ClearMirrors();
  packer.Reset();
  frozen_ = false;
  frozenCubes_.clear();
  lastWhole_.clear();
}

// ---- mirror cubes ----

CellBoxSync* MetaGameController::LoadRandomBoxAsync(const CubeRecord& record) {
  GameManager* gm = gameManager.Get();
  eng::GameObject* pool = enemyCellPool.Get();
  if (!gm || !pool || gm->cellBoxPrefabAsync.empty()) return nullptr;
  eng::GameObject* cube = world().Instantiate(gm->cellBoxPrefabAsync, &pool->transform());
  if (!cube) return nullptr;
  CellBoxSync* c = cube->GetComponent<CellBoxSync>();
  if (!c || !c->rb) {
    // A cube without its sync component or body cannot follow the opponent, so the half-made
    // object is removed and the caller gets null.
    world().Destroy(cube);
    return nullptr;
  }
  // The record is the cube mirrored; mirrored back it is the opponent's own local position of the cube,
  // which is where it sits in the opponent's container (placed at the mirror turned half a turn).
  cube->transform().SetLocalPosition(MirrorPosition(record.position, twoSceneBoard.mirror));
  cube->transform().SetRotation(TargetRotation(record.rotation));
  c->id = record.value;
  // The target stays in the record's mirrored coordinates, while the local position above was
  // mirrored back. With the mirror at -92, a record at (3, 1, -90) is placed at (-3, 1, -2) and
  // keeps (3, 1, -90) as its target.
  c->syncPosition = record.position;
  c->syncRotation = TargetRotation(record.rotation);
  if (eng::Look* look = cube->GetComponent<eng::Look>()) look->texture = gm->pifupath + std::to_string(record.value);
  gm->DoBig(*cube, gm->DealSize(record.value));
  c->checkpos = true;
  return c;
}

void MetaGameController::DoSmallDestroySync(eng::GameObject& cube, float t) {
  // The same shrink as a merged cube's; a mirror destroys itself below its own scale (FollowingCube).
  if (GameManager* gm = gameManager.Get()) gm->DoSmallDestroy(cube, t);
  else world().Destroy(cube);
}

void MetaGameController::RemoveBox(FollowingCube& cube) { DoSmallDestroySync(cube.gameObject(), kRemoveSeconds); }

void MetaGameController::ClearMirrors() {
  eng::GameObject* pool = enemyCellPool.Get();
  if (!pool) return;
  // Walks a copy of the child list, so destroying cubes cannot disturb the loop.
  const std::vector<eng::Transform*> children = pool->transform().children();
  for (eng::Transform* c : children) world().Destroy(c->gameObject());
}

}  // namespace game
