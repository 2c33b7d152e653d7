/*
 * Swaps the cube waiting on the launcher for a bomb or a universal cube, on a button press or as
 * part of a rescue series. A press goes through the click checks, the stock and what waits on the
 * holders; only then is the stock spent, the cube removed and the prop built under `firePoint`.
 * The component has no fields of its own: the flags, handles and series count live in the
 * controller passed to each method. During a series, OnCubeLoaded turns each freshly loaded cube
 * into a universal one until the count runs out.
 */
#include "game/props/PropLauncher.h"

#include "engine/physics/Rigidbody.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/app/AdFunctionScript.h"
#include "game/app/AudioManager.h"
#include "game/core/CellBox.h"
#include "game/core/GameManager.h"
#include "game/meta/Prefs.h"
#include "game/props/CellBomb.h"
#include "game/props/PropManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace game {

namespace {

// Only a direct child of the holder counts as waiting. An empty handle, an object already marked
// destroyed or one moved to another parent does not.
bool OnHolder(const eng::ObjectRef& object, const eng::ObjectRef& holder) {
  const eng::GameObject* o = object.Get();
  const eng::GameObject* h = holder.Get();
  return o && h && !o->destroyed() && o->transform().parent() == &h->transform();
}

void AskVideo(int index) {
  if (AdFunctionScript* ads = AdFunctionScript::Instance) ads->ShowExpressRewardAd(index);
}

}  // namespace

// ---- what waits ----

bool PropLauncher::CubeWaits(const GameManager& gm) { return OnHolder(gm.BoxNow, gm.firePoint2); }
// Props wait on `firePoint` and numbered cubes on `firePoint2`. The flag and the place must agree,
// so a bomb that has left the holder no longer counts even while its flag is set.
bool PropLauncher::BombWaits(const GameManager& gm) { return gm.currentBoxisBomb && OnHolder(gm.BombNow, gm.firePoint); }
bool PropLauncher::WanWaits(const GameManager& gm) { return gm.currentBoxisWan && OnHolder(gm.WanNow, gm.firePoint); }

// ---- the buttons ----

bool PropLauncher::Pressable(GameManager& gm) {
  if (gm.skillColding || !gm.canskill) return false;
  // The sound comes between the two checks: a press in the cool-down is silent, while one during a
  // decision or after the end clicks but does nothing more.
  if (AudioManager::instance) AudioManager::instance->OnClickBtn();
  // A crossing under decision or a game over: the revive card or the results own the screen.
  return !gm.ov && !gm.overrrr;
}

// A merge offer (`flyinnow`) does not count here, so the prop buttons keep working while it is
// shown. Without a prop manager no offer is open.
bool PropLauncher::OfferOpen(const GameManager& gm) {
  const PropManager* p = gm.propManager.Get();
  return p && (p->fullovernow || p->over || p->on2048);
}

// Takes one without looking at the stock, so callers must have seen at least 1. Both changes are
// made within the transaction's scope.
void PropLauncher::Spend(IntKey stock) {
  Prefs::Transaction together;
  Prefs::Add(stock, -1);
  Prefs::Add(keys::usedao, 1);
}

void PropLauncher::ChangeBoxToBomb(GameManager& gm) {
  if (!Pressable(gm)) return;
  // A waiting universal cube leads to the video even with bombs in stock. This comes before the
  // auto-player check, so that check holds back only the swap, not the video.
  if (Prefs::GetInt(keys::bomb) <= 0 || WanWaits(gm)) {
    if (!OfferOpen(gm)) AskVideo(kBombVideo);
    return;
  }
  if (gm.autoShoot || gm.startwater || OfferOpen(gm)) return;
  // WanWaits was false above, so a flag still set here belongs to a universal cube that is no
  // longer on the holder; the press then does nothing.
  if (!CubeWaits(gm) || gm.currentBoxisWan) return;
  // Spent only after the last check that can refuse the press, so a refused press costs nothing.
  Spend(keys::bomb);
  if (PropManager* p = gm.propManager.Get()) p->ReflashText();
  RemoveWaitingCube(gm);
  gm.currentBoxisBomb = true;
  LoadBomb(gm);
  gm.skillColding = true;
}

void PropLauncher::ChangeBoxToWanNeng(GameManager& gm, bool jiuji, int count) {
  if (jiuji) {
    // The rescue's series: the waiting cube now, then each load until the count is used up.
    if (gm.autoShoot || gm.startwater) return;
    // A series skips the stock, the cool-down and the click checks. With a count of 5 and a cube
    // waiting, one is swapped now and 4 are left for the next loads; with no cube waiting all 5
    // are left.
    gm.geiveCounts = count;
    if (CubeWaits(gm) && !gm.currentBoxisBomb) {
      SwapForWan(gm);
      gm.geiveCounts -= 1;
    }
    if (gm.geiveCounts <= 0) gm.jiujiTime = false;
    return;
  }
  if (!Pressable(gm)) return;
  // The bomb button's rules with the two props exchanged: here a waiting bomb leads to the video.
  if (Prefs::GetInt(keys::wan) <= 0 || BombWaits(gm)) {
    if (!OfferOpen(gm)) AskVideo(kWanVideo);
    return;
  }
  if (gm.autoShoot || gm.startwater || OfferOpen(gm)) return;
  if (!CubeWaits(gm) || gm.currentBoxisBomb) return;
  Spend(keys::wan);
  if (PropManager* p = gm.propManager.Get()) p->ReflashText();
  SwapForWan(gm);
  gm.skillColding = true;
}

// Spends no stock and starts no cool-down. A load that is refused here leaves the count alone, so
// the series resumes with a later one. After a first swap out of 5, the loads take the count
// through 3, 2, 1 and 0, and the last one ends `jiujiTime`.
void PropLauncher::ChangeBoxToWanNeng2(GameManager& gm) {
  if (gm.autoShoot || gm.startwater || !CubeWaits(gm) || gm.currentBoxisBomb) return;
  SwapForWan(gm);
  gm.geiveCounts -= 1;
  if (gm.geiveCounts <= 0) gm.jiujiTime = false;
}

// ---- loads ----

void PropLauncher::RemoveWaitingCube(GameManager& gm) {
  eng::GameObject* box = gm.BoxNow.Get();
  if (!box) return;
  CellBox* cell = box->GetComponent<CellBox>();
  // The cube leaves the list before it is destroyed, and references already dead go in the same
  // pass. A box without a CellBox removes only those dead ones.
  std::erase_if(gm.allCellBoxList, [cell](const eng::Ref<CellBox>& r) { return !r.Get() || r.Get() == cell; });
  // Gone at once: the holder is empty from now on (a shrink of 0 s would leave it there for a frame).
  gm.world().Destroy(box);
}

// Callers make sure a numbered cube waits and no bomb is flagged; nothing is checked here.
void PropLauncher::SwapForWan(GameManager& gm) {
  RemoveWaitingCube(gm);
  gm.currentBoxisWan = true;
  LoadWan(gm);
}

void PropLauncher::LoadBomb(GameManager& gm) {
  eng::GameObject* pivot = gm.firePoint.Get();
  // Built as a child of `firePoint`, which is the parent BombWaits looks for.
  eng::GameObject* bomb = pivot ? world().Instantiate(gm.bombPrefab, &pivot->transform()) : nullptr;
  if (!bomb) return;
  bomb->transform().SetLocalPosition(glm::vec3(0.0f));
  bomb->transform().SetLocalEulerAngles(glm::vec3(0.0f));
  gm.BombNow = bomb->ref();
  gm.DoBig(*bomb, kBombScale);
  gm.SetCanShoot();
}

void PropLauncher::LoadWan(GameManager& gm) {
  eng::GameObject* pivot = gm.firePoint.Get();
  eng::GameObject* wan = pivot ? world().Instantiate(gm.wanPrefab, &pivot->transform()) : nullptr;
  if (!wan) return;
  wan->transform().SetLocalPosition(glm::vec3(0.0f));
  // Face up the lane, as a numbered cube sits on the launcher.
  wan->transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
  // A kinematic body is not moved by gravity or contacts, so the cube stays at the pivot while it
  // waits.
  if (auto* body = wan->GetComponent<eng::Rigidbody>()) body->SetIsKinematic(true);
  gm.WanNow = wan->ref();
  gm.DoBig(*wan, gm.DealSize(2));
  gm.SetCanShoot();
}

// ---- session part ----

bool PropLauncher::ChangeBoxToWanNeng1(GameManager& gm) {
  // With `jiuji` false the count is ignored, so this is one ordinary press that may cost a stock
  // or ask for the video. The result is true even when the press is refused.
  ChangeBoxToWanNeng(gm, false, kRescueSeries);
  return true;
}

void PropLauncher::OnCubeLoaded(GameManager& gm) {
  if (gm.jiujiTime) ChangeBoxToWanNeng2(gm);
}

void PropLauncher::OnSessionEnd(GameManager& gm) {
  // A bomb of the old game (waiting, flying or going off) neither explodes nor loads a cube into the next.
  if (eng::GameObject* bomb = gm.BombNow.Get()) world().Destroy(bomb);
  gm.BombNow = {};
  gm.currentBoxisBomb = false;
  gm.geiveCounts = 0;
}

void PropLauncher::Report(const GameManager& gm, nlohmann::json& out) const {
  // Stays null in the report unless the handle leads to an object with a CellBomb, so a missing
  // bomb differs from one whose values are all false.
  nlohmann::json bomb = nullptr;
  if (const eng::GameObject* o = gm.BombNow.Get()) {
    if (const CellBomb* b = o->GetComponent<CellBomb>()) {
      const eng::GameObject* range = b->checkRange.Get();
      bomb = {{"waiting", BombWaits(gm)},
              {"canCheck", b->canCheck},
              {"newbone", b->newbone},
              {"locked", b->locked},
              {"die", b->die},
              {"timer", b->timer},
              {"rangeLive", range != nullptr && range->activeInHierarchy()},
              {"scale", o->transform().localScale().x}};
    }
  }
  out = {{"currentBoxisBomb", gm.currentBoxisBomb},
         {"currentBoxisWan", gm.currentBoxisWan},
         {"cubeWaits", CubeWaits(gm)},
         {"wanWaits", WanWaits(gm)},
         {"bomb", bomb},
         {"jiujiTime", gm.jiujiTime},
         {"geiveCounts", gm.geiveCounts},
         {"skillColding", gm.skillColding},
         {"canskill", gm.canskill}};
}

}  // namespace game
