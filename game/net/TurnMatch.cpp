/*
 * Runs one shared-board match as a state machine stepped by ModeStep while oneSceneMode is set.
 * BeginMatch clears the state, the opening layout is placed, and a delayed InitSameSceneMatch
 * starts the first turn. An own turn loads a cube, shoots it, waits for the board to rest and
 * calls OverTrun, which starts the opponent's turn. Most of the state lives in flags on
 * GameManager (myturn, canShoot, shootOver, notimeShoot, shouldReceive, oneWin), so the order in
 * which they are set matters. Delayed steps look GameManager up again when they fire, and once
 * outcome_ is set the clock, shots and hand-overs stop.
 */
#include "game/net/TurnMatch.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/Look.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "game/app/AudioManager.h"
#include "game/app/ModeManager.h"
#include "game/core/GameManager.h"
#include "game/net/CellBoxSame.h"
#include "game/net/CubeRecord.h"
#include "game/net/EnemyCurrentCell.h"
#include "game/net/MatchUi.h"
#include "game/net/MetaGameController.h"
#include "game/net/NetMain.h"
#include "game/net/OpeningLayout.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr const char* kFollow = "Follow";
constexpr const char* kHideTurnTip = "HideTurnTip";
constexpr const char* kShootOver = "ShootOver";
constexpr const char* kOverTrun = "OverTrun";
constexpr const char* kHie = "Hie";
// Local x of the target banner when out of view: it starts at +1600, slides to 0 and leaves
// towards -1600.
constexpr float kBannerAway = 1600.0f;

// A cube tagged "Die" still exists but no longer counts, so it is left out of board records, rest
// checks and the choice of a merge partner.
bool Going(const eng::GameObject& o) { return o.destroyed() || o.tag() == "Die"; }

}  // namespace

const char* TurnMatch::OutcomeName(Outcome o) {
  switch (o) {
    case Outcome::kWin: return "win";
    case Outcome::kLoss: return "loss";
    case Outcome::kNone: break;
  }
  return "none";
}

// The result is negative for any MathfDeal result from zero up, so the shot goes against the axis
// it is multiplied with. A MathfDeal result of 3 gives 3 * -20 - 3260 = -3320.
float TurnMatch::LaunchForceSame(int value) {
  return static_cast<float>(GameManager::MathfDeal(value) * -20 - 3260);
}

// Delayed calls and routines are dropped first, so none left from an earlier match can change the
// fresh state. A negative shotTime_ means that no shot has been made this turn.
void TurnMatch::BeginMatch() {
  CancelInvoke();
  StopAllRoutines();
  outcome_ = Outcome::kNone;
  handOvers_.clear();
  handOverPending_ = false;
  firstTurn_ = true;
  shotTime_ = -1.0;
  turns_ = 0;
}

// ---- cubes of the shared board ----

std::vector<CellBoxSame*> TurnMatch::BoardCubes() const {
  // The list is built anew on each call and holds plain pointers, so use it at once and do not
  // keep it over frames. Without a board it is empty.
  std::vector<CellBoxSame*> out;
  const GameManager* gm = GameManager::instance;
  const eng::GameObject* board = gm ? gm->netCellTransform.Get() : nullptr;
  if (!board) return out;
  for (eng::Transform* child : board->transform().children()) {
    CellBoxSame* c = child->gameObject().GetComponent<CellBoxSame>();
    if (c && !Going(child->gameObject())) out.push_back(c);
  }
  return out;
}

// Returns null when the board, the prefab or a needed component is missing, and destroys a
// half-built cube before doing so. The cube is not registered here: callers may still replace its
// identifier, and RegisterCube files it under the one it has at that moment.
CellBoxSame* TurnMatch::MakeSameCube(int value, const glm::vec3& worldPosition, bool grow) {
  GameManager* gm = GameManager::instance;
  eng::GameObject* board = gm ? gm->netCellTransform.Get() : nullptr;
  if (!board || gm->cellBoxOneScenePrefab.empty()) return nullptr;
  eng::GameObject* cube = world().Instantiate(gm->cellBoxOneScenePrefab, &board->transform());
  if (!cube) return nullptr;
  CellBoxSame* c = cube->GetComponent<CellBoxSame>();
  if (!c || !c->rb) {
    world().Destroy(cube);
    return nullptr;
  }
  // The value doubles as tag and texture name: 64 gives the tag "64" and the texture path pifupath
  // + "64".
  const std::string label = std::to_string(value);
  cube->SetTag(label);
  c->id = value;
  if (eng::Look* look = cube->GetComponent<eng::Look>()) look->texture = gm->pifupath + label;
  cube->transform().SetPosition(worldPosition);
  c->syncPosition = worldPosition;
  c->syncRotation = cube->transform().rotation();
  const MetaGameController* meta = game.Get();
  // The identifier is tested against those the controller knows; without a controller no
  // identifier counts as taken.
  c->onlyID = MetaGameController::GetRandomOnlyID(world().random(), [meta](std::string_view id) {
    return meta && meta->OnlyIdTaken(id);
  });
  if (grow) gm->DoBig(*cube, gm->DealSize(value));
  return c;
}

void TurnMatch::RegisterCube(CellBoxSame& cube) {
  if (MetaGameController* meta = game.Get(); meta && meta->enemyCurrentCell) {
    meta->enemyCurrentCell->Register(cube.onlyID, cube);
  }
}

// The record's identifier replaces the generated one, so both players name the cube alike.
// Opponent control is switched on last, after the pose and the random spin are set.
CellBoxSame* TurnMatch::CreateBoxAsyncSame(const CubeRecord& record) {
  CellBoxSame* c = MakeSameCube(record.value, record.position, true);
  if (!c) return nullptr;
  c->onlyID = record.onlyID;
  c->transform().SetRotation(TargetRotation(record.rotation));
  if (eng::Rigidbody* body = c->rb.Get()) {
    if (GameManager* gm = GameManager::instance) gm->AddRandomRotate(*body);
  }
  c->canCheck = true;
  c->SetEnemyControl(true);
  return c;
}

void TurnMatch::ClearBoard() {
  if (GameManager* gm = GameManager::instance) {
    if (eng::GameObject* board = gm->netCellTransform.Get()) {
      // Walks a copy of the child list, so the loop stays valid even if destroying a cube changes
      // the original.
      const std::vector<eng::Transform*> children = board->transform().children();
      for (eng::Transform* c : children) world().Destroy(c->gameObject());
    }
  }
}

// ---- the opening ----

void TurnMatch::CreatBoxInSceneOne(const OpeningLayout& layout) {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  // Held false while the banner shows. DealTurnTimeAndControl and LoseTheSameMatch also test this
  // flag, so no result can be declared until the delayed call below sets it again.
  gm->shouldReceive = false;
  if (eng::GameObject* tip = gm->levelAimTip.Get()) {
    glm::vec3 p = tip->transform().localPosition();
    p.x = kBannerAway;
    tip->transform().SetLocalPosition(p);
  }
  eng::GameObject* marker = gm->oneSceneInitPos.Get();
  for (const CubeRecord& r : layout.cubes) {
    // Record positions are relative to the marker. With an unrotated, unscaled marker at (0, 0,
    // 5), a record at (1, 0, 2) lands at (1, 0, 7). Without a marker they are taken as world
    // positions.
    const glm::vec3 at = marker ? marker->transform().TransformPoint(r.position) : r.position;
    CellBoxSame* c = MakeSameCube(r.value, at, true);
    if (!c) continue;
    c->onlyID = r.onlyID;
    c->transform().SetRotation(TargetRotation(r.rotation));
    // MakeSameCube stored the rotation the cube had before this one, so the target is refreshed to
    // match.
    c->syncRotation = c->transform().rotation();
    RegisterCube(*c);
  }
  MatchUi::SetText(gm->levelAimText, fmt::format("率先合成{0}的人获胜", static_cast<int>(gm->levelAimBox)));
  if (eng::GameObject* tip = gm->levelAimTip.Get()) {
    tip->SetActive(true);
    eng::tween::LocalMoveX(tip->transform(), 0.0f, 0.4f);
  }
  Invoke(kHie, kBannerSeconds, [] {
    GameManager* g = GameManager::instance;
    if (!g) return;
    if (eng::GameObject* tip = g->levelAimTip.Get()) eng::tween::LocalMoveX(tip->transform(), -kBannerAway, 0.3f);
    g->shouldReceive = true;
  });
  gm->currentMaxSame = 0;
}

// The 2.6 s wait ends 0.1 s after the banner's 2.5 s, so shouldReceive is already true when the
// first turn starts.
void TurnMatch::RealStartGame() {
  Invoke("RealStartGame", kStartSeconds, [this] { InitSameSceneMatch(false); });
}

void TurnMatch::RealStartGameSync() {
  Invoke("RealStartGameSync", kStartSeconds, [this] { InitSameSceneMatch(true); });
}

// ---- turns ----

void TurnMatch::InitSameSceneMatch(bool myturn) {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  gm->shootOver = gm->notimeShoot = false;
  gm->changecam = gm->inGame = true;
  gm->myturn = myturn;
  gm->currentTurnTime = gm->turnTime;
  // The first turn of the side that placed the received layout follows no hand-over.
  firstTurn_ = myturn;
  if (myturn) MyTurnNow();
  else EnemyTurnNow();
}

// shotTime_ is reset before the cube is loaded, so the previous turn's shot cannot count towards
// this turn's time limit.
void TurnMatch::MyTurnNow() {
  ++turns_;
  shotTime_ = -1.0;
  LoadRandomBoxSameScene();
  ShowTurnText(1);
  // The match is passed as a parameter because a coroutine keeps its parameters in its own frame,
  // whereas a capture would sit in this temporary lambda, gone before the routine resumes.
  // RecordTaken runs after control has changed, in the same step.
  StartRoutine([](TurnMatch* self) -> eng::Routine {
    co_await eng::NextFrame{};
    self->SetBoxOwnerhip(false);
    self->RecordTaken();
  }(this));
}

void TurnMatch::EnemyTurnNow() {
  ShowTurnText(2);
  Invoke(kFollow, kPassSeconds, [this] { SetBoxOwnerhip(true); });
}

// Does more than show text: it restarts the turn clock and sets whose turn it is, 1 for the own
// side and any other number for the opponent. Once oneWin is set it changes nothing.
void TurnMatch::ShowTurnText(int w) {
  GameManager* gm = GameManager::instance;
  if (!gm || gm->oneWin) return;
  gm->showTurnTip = true;
  // Drops the hide timer of the previous banner, which could otherwise hide this one before its 2
  // s are over.
  CancelInvoke(kHideTurnTip);
  Invoke(kHideTurnTip, kTurnTipSeconds, [] {
    if (GameManager* g = GameManager::instance) g->showTurnTip = false;
  });
  gm->currentTurnTime = gm->turnTime;
  if (w == 1) {
    gm->myturn = gm->receivedTurn = true;
    if (NetMain* net = NetMain::instance) net->myturn = true;
    MatchUi::SetText(gm->whosTurnText, kOwnTurnText);
    SetFill(gm->enemyTimeFillAmont, 1.0f);
    MatchUi::Show(gm->enemyAimLine, false);
  } else {
    gm->myturn = gm->receivedTurn = false;
    MatchUi::SetText(gm->whosTurnText, kEnemyTurnText);
    SetFill(gm->myTimeFillAmont, 1.0f);
    MatchUi::Show(gm->enemyAimLine, true);
  }
}

void TurnMatch::SetFill(const eng::ObjectRef& fill, float amount) {
  if (eng::GameObject* o = fill.Get()) {
    if (auto* image = o->GetComponent<eng::UiImage>()) image->SetFillAmount(amount);
  }
}

void TurnMatch::SetBoxOwnerhip(bool emycontrol) {
  GameManager* gm = GameManager::instance;
  const eng::GameObject* waiting = gm ? gm->BoxNow.Get() : nullptr;
  for (CellBoxSame* c : BoardCubes()) {
    // The cube on the launcher rides it until it is shot.
    if (!emycontrol && &c->gameObject() == waiting && gm->canShoot) {
      c->enemyControl = false;
      continue;
    }
    c->SetEnemyControl(emycontrol);
  }
}

// Only linear speed counts, and a speed equal to toleranceRate is still movement. Kinematic bodies
// are skipped, and an empty board counts as at rest.
bool TurnMatch::CheckAllStop() const {
  const GameManager* gm = GameManager::instance;
  if (!gm) return true;
  for (const CellBoxSame* c : BoardCubes()) {
    const eng::Rigidbody* body = c->rb.Get();
    if (body && !body->isKinematic() && glm::length(body->velocity()) >= gm->toleranceRate) return false;
  }
  return true;
}

void TurnMatch::OverTrun() {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  MatchUi::Show(gm->overTurnBtn, false);
  gm->myturn = gm->shootOver = gm->notimeShoot = false;
  gm->changecam = gm->inGame = true;
  gm->currentTurnTime = gm->turnTime;
  // Stays set until RecordGiven stores the board that was sent, so each turn given away is marked
  // for one record.
  handOverPending_ = true;
  EnemyTurnNow();
}

void TurnMatch::Banner(float dt) {
  const GameManager* gm = GameManager::instance;
  eng::GameObject* group = gm ? gm->turnCanvasGroup.Get() : nullptr;
  auto* canvasGroup = group ? group->GetComponent<eng::CanvasGroup>() : nullptr;
  if (!canvasGroup) return;
  // At 3.5 alpha per second a full fade takes about 0.29 s; a frame of 0.02 s moves alpha by 0.07.
  const float step = kBannerFade * dt;
  canvasGroup->alpha = std::clamp(canvasGroup->alpha + (gm->showTurnTip ? step : -step), 0.0f, 1.0f);
}

void TurnMatch::DealTurnTimeAndControl(GameManager& gm) {
  const float dt = time().deltaTime;
  // shouldReceive serves as a one-time latch: the win is handled in the first frame that finds it
  // true, and later frames return here. LoseTheSameMatch spends the same flag, so only one of the
  // two results gets through.
  if (gm.oneWin) {
    if (!gm.shouldReceive) return;
    gm.shouldReceive = false;
    OnSameWin();
  }
  Banner(dt);
  // A decided match has no more turns: no clock, no shot, no hand-over.
  if (outcome_ != Outcome::kNone) return;
  // A one-time request for an own turn: the flag is cleared here, before MyTurnNow, so the turn is
  // not started again on the next frame.
  if (gm.initMyturn) {
    gm.changecam = gm.inGame = true;
    gm.currentTurnTime = gm.turnTime;
    gm.myturn = true;
    gm.initMyturn = gm.shootOver = gm.notimeShoot = false;
    MyTurnNow();
  }
  // The opponent's clock only drives the bar; running out does not end their turn here.
  if (!gm.myturn) {
    gm.currentTurnTime -= dt;
    SetFill(gm.enemyTimeFillAmont, gm.currentTurnTime / gm.turnTime);
  } else if (!gm.notimeShoot) {
    gm.currentTurnTime -= dt;
    // The clock keeps running after a shot. At zero a waiting cube is shot, a turn without a cube
    // is treated as shot, and a turn whose shot has already gone needs nothing more. notimeShoot
    // keeps this from repeating.
    if (gm.currentTurnTime <= 0.0f) {
      gm.notimeShoot = true;
      if (gm.canShoot) {
        ReleaseToShootSame();
      } else if (shotTime_ < 0.0) {
        // Nothing to shoot: the turn goes on as if the shot had gone.
        shotTime_ = world().clock().time;
        Invoke(kShootOver, kShotOverSeconds, [] {
          if (GameManager* g = GameManager::instance) g->shootOver = true;
        });
      }
    }
    SetFill(gm.myTimeFillAmont, std::max(gm.currentTurnTime, 0.0f) / gm.turnTime);
  }
  // With the default limit, a shot at 100.0 s is checked for rest from 102.0 s on; if cubes still
  // move at 110.0 s the turn ends anyway and the hand-over follows at 110.5 s.
  const bool limitReached = shotTime_ >= 0.0 && world().clock().time - shotTime_ >= turnEndSeconds;
  if (gm.shootOver && (CheckAllStop() || limitReached)) {
    // Cleared before the delayed call is set up, so the following frames do not schedule the
    // hand-over again.
    gm.shootOver = false;
    Invoke(kOverTrun, kPassSeconds, [this] {
      // A win in the half second before the hand-over keeps the turn: the match is decided.
      const GameManager* g = GameManager::instance;
      if (outcome_ == Outcome::kNone && g && !g->oneWin) OverTrun();
    });
  }
}

// ---- the launcher and merges ----

void TurnMatch::LoadRandomBoxSameScene() {
  GameManager* gm = GameManager::instance;
  eng::GameObject* pivot = gm ? gm->firePointSame.Get() : nullptr;
  // The empty list must be ruled out before the clamp, whose upper bound would otherwise be -1,
  // below its lower bound. The entries have to be decimal numbers, as std::stoi throws on other
  // text.
  if (!gm || !pivot || gm->strList.empty()) return;
  const int k = std::clamp(gm->DealWitchCubeToGive(), 0, static_cast<int>(gm->strList.size()) - 1);
  const int value = std::stoi(gm->strList[static_cast<std::size_t>(k)]);
  CellBoxSame* c = MakeSameCube(value, pivot->transform().position(), true);
  if (!c) return;
  eng::GameObject& cube = c->gameObject();
  cube.transform().SetLocalEulerAngles({-90.0f, pivot->transform().localEulerAngles().y, 0.0f});
  c->syncRotation = cube.transform().rotation();
  // Kinematic while it waits, so physics does not carry the cube off the launcher;
  // ReleaseToShootSame undoes this.
  c->rb->SetIsKinematic(true);
  gm->BoxNow = cube.ref();
  gm->cellBoxSameNow = eng::Ref<CellBoxSame>(c);
  gm->rb = c->rb;
  RegisterCube(*c);
  gm->SetCanShoot();
  if (AudioManager::instance) AudioManager::instance->OnCreateBox();
}

// True means that this mode took the request, not that a cube was launched: the call below may
// still decline.
bool TurnMatch::ReleaseToShootSame(GameManager& gm) {
  if (!gm.oneSceneMode) return false;
  ReleaseToShootSame();
  return true;
}

void TurnMatch::ReleaseToShootSame() {
  GameManager* gm = GameManager::instance;
  if (!gm || outcome_ != Outcome::kNone) return;
  CellBoxSame* c = gm->cellBoxSameNow.Get();
  eng::GameObject* pivot = gm->firePointSame.Get();
  // Only the cube that waits on the launcher, once: a shot cube is no longer the launcher's.
  if (!c || !pivot || !gm->canShoot || gm->BoxNow.Get() != &c->gameObject()) return;
  MatchUi::Show(gm->aimLineSame, false);
  // From here on the shot cube can be chosen as a partner by CreatNewCubeSame.
  gm->allCellBoxListSame.emplace_back(c);
  gm->canShoot = false;
  gm->cellBoxSameNow.Reset();
  if (eng::Rigidbody* body = c->rb.Get()) {
    c->enemyControl = false;
    // The body has to stop being kinematic before the push, since forces do not drive a kinematic
    // body.
    body->SetIsKinematic(false);
    body->AddForce(LaunchForceSame(c->id) * pivot->transform().forward());
  }
  c->canCheck = true;
  gm->shootCount += 1;
  shotTime_ = world().clock().time;
  Invoke(kShootOver, kShotOverSeconds, [] {
    if (GameManager* g = GameManager::instance) g->shootOver = true;
  });
}

// Called with the value of the merged cube and the place to put it. The win flag is set before the
// cube is made, so a merge to the target counts even if no cube can be created.
void TurnMatch::CreatNewCubeSame(int size, eng::Transform& pos) {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  if (gm->currentMaxSame < size) gm->currentMaxSame = size;
  // Making the target wins, even after a merge past it (two cubes of the launcher's largest value can
  // make one): a side that had once made more would otherwise never win, and the match might not end.
  if (static_cast<int>(gm->levelAimBox) == size) gm->oneWin = true;
  if (ModeManager::instance) ModeManager::instance->HapTic(1);
  if (AudioManager::instance) AudioManager::instance->OnMIX();
  CellBoxSame* c = MakeSameCube(size, pos.position(), true);
  if (!c) return;
  eng::GameObject& cube = c->gameObject();
  cube.transform().SetRotation(pos.rotation());
  c->syncRotation = cube.transform().rotation();
  c->canCheck = true;
  RegisterCube(*c);
  eng::Random& random = world().random();
  const int roll = random.Range(0, 99);
  CellBoxSame* partner = nullptr;
  // One pass both finds a partner and drops dead references, so it runs to the end of the list
  // even after a match. The first live cube of equal value in list order is taken.
  for (auto it = gm->allCellBoxListSame.begin(); it != gm->allCellBoxListSame.end();) {
    CellBoxSame* other = it->Get();
    if (!other || other->gameObject().destroyed()) {
      it = gm->allCellBoxListSame.erase(it);
      continue;
    }
    if (!partner && other->id == size && other != c && !Going(other->gameObject())) partner = other;
    ++it;
  }
  gm->allCellBoxListSame.emplace_back(c);
  if (eng::Rigidbody* body = c->rb.Get()) {
    const glm::vec3 up = cube.transform().up();
    // A roll of 49 throws the cube towards its partner, 50 does not. The sideways push grows with
    // distance: a partner 2 units away along x adds 160 to the upward 1100.
    if (partner && roll <= 49) {
      body->AddForce(up * 1100.0f + (partner->transform().position() - pos.position()) * 80.0f);
    } else {
      const float a = static_cast<float>(random.Range(700, 1099));
      const float b = static_cast<float>(random.Range(400, 599));
      const eng::GameObject* fire = gm->firePoint.Get();
      // Without a fire point the world's z axis stands in for its forward direction.
      const glm::vec3 forward = fire ? fire->transform().forward() : glm::vec3(0.0f, 0.0f, 1.0f);
      body->AddForce(up * a - forward * b);
    }
  }
  // Unlike currentMaxSame, this maximum also sets the camera size, which therefore changes only
  // when a merge exceeds it.
  if (gm->currentMax < size) {
    gm->currentMax = size;
    gm->SetCamSize(size);
  }
  gm->iscold = true;
  gm->DealSourceCurrent(size);
  gm->ShowFloatValue(size, cube.transform());
}

// ---- the end ----

void TurnMatch::LoseTheSameMatch() {
  // Ignored while shouldReceive is false, that is during the opening banner or after a result has
  // used the flag.
  GameManager* gm = GameManager::instance;
  if (!gm || !gm->shouldReceive) return;
  gm->shouldReceive = false;
  OnSameLose();
}

void TurnMatch::OnSameWin() {
  GameManager* gm = GameManager::instance;
  if (!gm || outcome_ != Outcome::kNone) return;
  // Set before the panel is shown; the first outcome stands, and a later win or loss returns at
  // the check above.
  outcome_ = Outcome::kWin;
  MatchUi::Success();
  MatchUi::Show(gm->winp, true);
  MatchUi::Fire(gm->winanim, "open");
}

void TurnMatch::OnSameLose() {
  GameManager* gm = GameManager::instance;
  if (!gm || outcome_ != Outcome::kNone) return;
  outcome_ = Outcome::kLoss;
  MatchUi::Failure();
  MatchUi::Show(gm->losep, true);
  MatchUi::Fire(gm->loseanim, "open");
}

void TurnMatch::OnBackWhenBattle() {
  // Cleared before leaving the room, so ModeStep stops advancing the match and session shots are
  // no longer taken.
  if (GameManager* gm = GameManager::instance) gm->oneSceneMode = false;
  if (ModeManager* mode = ModeManager::instance) mode->QuitSameMatchRoom();
}

void TurnMatch::ClearOneSceneBox() {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  if (eng::GameObject* marker = gm->oneSceneInitPos.Get()) {
    const std::vector<eng::Transform*> children = marker->transform().children();
    for (eng::Transform* c : children) world().Destroy(c->gameObject());
  }
  // The opening's cubes live on the shared board itself.
  ClearBoard();
}

// Empties the lists only; the cubes on the shared board are destroyed by ClearBoard.
void TurnMatch::ClearCellList() {
  if (GameManager* gm = GameManager::instance) {
    gm->allCellBoxList.clear();
    gm->allCellBoxListSame.clear();
  }
}

// ---- hand-overs ----

void TurnMatch::RecordGiven(std::span<const CubeRecord> board) {
  // Clearing the pending mark at the end keeps later texts of the same opponent turn from being
  // due for another record.
  HandOver h{world().clock().time, true, false, {}};
  for (const CubeRecord& r : board) h.cubes.push_back({r.onlyID, r.value, r.position});
  handOvers_.push_back(std::move(h));
  handOverPending_ = false;
}

void TurnMatch::RecordTaken() {
  // opening is true only for the first board taken by the side that starts; firstTurn_ is cleared
  // below, so later ones are ordinary hand-overs.
  HandOver h{world().clock().time, false, firstTurn_, {}};
  const GameManager* gm = GameManager::instance;
  const eng::GameObject* waiting = gm ? gm->BoxNow.Get() : nullptr;
  for (const CellBoxSame* c : BoardCubes()) {
    // The new cube on the launcher is this turn's, not part of the board handed over.
    if (&c->gameObject() == waiting) continue;
    h.cubes.push_back({c->onlyID, c->id, c->transform().position()});
  }
  handOvers_.push_back(std::move(h));
  firstTurn_ = false;
}

// ---- session part ----

void TurnMatch::ModeStep(GameManager& gm) {
  if (gm.oneSceneMode) DealTurnTimeAndControl(gm);
}

void TurnMatch::OnSessionEnd(GameManager& /*gm*/) {
  // Pending calls are stopped before the board is cleared, so none of them acts on it afterwards.
  // The outcome and the hand-overs stay readable until BeginMatch.
  CancelInvoke();
  StopAllRoutines();
  ClearBoard();
}

}  // namespace game
