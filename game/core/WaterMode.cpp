/*
 * Runs the opening volley as a coroutine: the nozzle is shown, waterCount cubes are loaded and
 * fired one by one, then the nozzle shrinks away, the fired cubes are woken and a normal cube is
 * loaded for the player. phase_ follows these stages and is what Report and OnSessionEnd go by.
 * The coroutine only asks for a shot through the controller; VolleyShot does the launching and
 * counts it in fired_. OnSessionEnd may come at any stage and must stop the coroutine.
 */
#include "game/core/WaterMode.h"

#include "engine/physics/Rigidbody.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFormat.h"
#include "game/core/CellBox.h"
#include "game/core/GameManager.h"
#include "game/core/WaterFrie.h"
#include "game/core/Wobble.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {

void SetActive(const eng::ObjectRef& o, bool on) {
  if (eng::GameObject* g = o.Get()) g->SetActive(on);
}

void SetText(const eng::Ref<eng::Text>& t, std::string s) {
  if (eng::Text* text = t.Get()) text->SetText(std::move(s));
}

}  // namespace

// With 3 of 10 fired this gives 剩余(7/10). OnSessionEnd recognises the text by its first two
// characters, so the prefix there must change with this one.
std::string WaterMode::RemainingText(int fired, int count) {
  return eng::TextFormat::Format("剩余({0}/{1})", count - fired, count);
}

const char* WaterMode::PhaseName(Phase p) {
  switch (p) {
    case Phase::WarmUp: return "warmup";
    case Phase::Volley: return "volley";
    case Phase::WakeUp: return "wakeup";
    case Phase::Play: return "play";
    case Phase::Off: break;
  }
  return "off";
}

WaterFrie* WaterMode::NozzleOf(const GameManager& gm) {
  eng::GameObject* o = gm.waterFrie.Get();
  return o ? o->GetComponent<WaterFrie>() : nullptr;
}

bool WaterMode::StartVolley(GameManager& gm) {
  // One volley per session: a second start (a late "start play" of the skill panel) changes nothing.
  if (world().scheduler().IsRunning(gm.volleyRoutine)) return true;
  fired_ = 0;
  woken_ = false;
  phase_ = Phase::WarmUp;
  gm.volleyRoutine = StartRoutine(RandomInitShoot(eng::Ref<GameManager>(&gm)));
  return true;
}

// Holds the controller by handle and gets it again after a wait, before using it, since it may be
// destroyed while the coroutine sleeps; a lost controller ends the volley.
eng::Routine WaterMode::RandomInitShoot(eng::Ref<GameManager> ref) {
  GameManager* gm = ref.Get();
  if (!gm) co_return;
  if (WaterFrie* nozzle = NozzleOf(*gm)) nozzle->speed = world().random().Range(20.0f, 50.0f);
  ShowNozzle(*gm, true);
  co_await eng::WaitSeconds{kWarmUp};

  if (!(gm = ref.Get())) co_return;
  phase_ = Phase::Volley;
  gm->startwater = true;
  SetActive(gm->tipTextButtom, true);
  for (int i = 0; i < gm->waterCount; ++i) {
    gm->LoadRandomBox(true);
    if (i == 0) co_await eng::WaitSeconds{kWarmUp};
    co_await eng::WaitSeconds{kFirstAim};
    if (!(gm = ref.Get())) co_return;
    gm->ReleaseToShoot(true);
    SetText(gm->buttomText, RemainingText(i + 1, gm->waterCount));
    co_await eng::WaitSeconds{kShotWait};
    if (!(gm = ref.Get())) co_return;
  }

  phase_ = Phase::WakeUp;
  ShowNozzle(*gm, false);
  SetText(gm->buttomText, "");
  co_await eng::WaitSeconds{kToWake};
  if (!(gm = ref.Get())) co_return;
  WakeUp(*gm);
  co_await eng::WaitSeconds{kToPlay};

  if (!(gm = ref.Get())) co_return;
  gm->LoadRandomBox(false);
  SetText(gm->buttomText, "按住并左右滑动来瞄准");
  gm->startwater = false;
  SetActive(gm->nextTextObj, true);
  SetActive(gm->quitBtn, true);
  phase_ = Phase::Play;
}

bool WaterMode::VolleyShot(GameManager& gm) {
  // The cube waiting on the launcher, and only while it still waits there.
  eng::GameObject* box = gm.BoxNow.Get();
  eng::GameObject* holder = gm.firePoint2.Get();
  eng::GameObject* pool = gm.shootPool.Get();
  eng::GameObject* from = gm.initFirePoint.Get();
  CellBox* cell = gm.cellBoxNow.Get();
  // Nothing has been changed up to here, so a false return leaves the cube waiting and the count
  // untouched.
  if (!box || !holder || !pool || !from || !cell || box->transform().parent() != &holder->transform()) return false;

  SetActive(gm.aimLine, false);
  gm.allCellBoxList.emplace_back(cell);
  gm.canShoot = false;
  box->transform().SetParent(&pool->transform(), true);
  // The lift builds up from shot to shot: this shot already uses the raised value, and the reset
  // further down comes after the force, so the shot that reaches kLiftCap still flies with it.
  gm.waterUpPower += static_cast<float>(world().random().Range(10, 49));
  if (eng::Rigidbody* body = box->GetComponent<eng::Rigidbody>()) {
    body->SetIsKinematic(false);
    const eng::Transform& t = from->transform();
    body->AddForce(t.up() * (gm.waterUpPower + kBaseLift) - t.forward() * kPush);
  }
  if (WaterFrie* nozzle = NozzleOf(gm)) nozzle->Spray();
  gm.shootCount += 1;
  if (!gm.levelMode) SetText(gm.shootCountText, eng::TextFormat::Format("已发射{0}次", gm.shootCount));
  if (gm.waterUpPower >= kLiftCap) gm.waterUpPower = 0.0f;
  fired_ += 1;
  return true;
}

// Sets canCheck on each living cube in the list, but takes the landing steps only for volley cubes
// still marked newbone, so a cube that has already landed does not go through them twice.
void WaterMode::WakeUp(GameManager& gm) {
  woken_ = true;
  for (const eng::Ref<CellBox>& ref : gm.allCellBoxList) {
    CellBox* c = ref.Get();
    if (!c || c->die) continue;
    c->canCheck = true;
    // A volley cube never had the first contact that makes a cube a landed one; waking is that moment.
    if (c->waterbox && c->newbone) {
      c->newbone = false;
      if (c->wobbleMesh) c->wobbleMesh->SetEnabled(true);
      c->Invoke("SetCanOver", kSettle, [c] { c->SetCanOver(); });
    }
  }
}

void WaterMode::ShowNozzle(GameManager& gm, bool on) {
  eng::GameObject* nozzle = gm.waterFrie.Get();
  if (!nozzle) return;
  // Ends a show or hide still running, so that two scale tweens do not pull on the nozzle at once
  // and an old hide cannot carry on against a new show.
  eng::tween::Kill(nozzle->ref());
  if (on) {
    nozzle->SetActive(true);
    nozzle->transform().SetLocalScale(0.01f);
    eng::tween::Scale(nozzle->transform(), 1.0f, 0.3f).SetEase(eng::Ease::OutBack);
  } else {
    // The callback runs 0.25 seconds later, so it keeps a handle and looks the object up again.
    eng::ObjectRef ref = nozzle->ref();
    eng::tween::Scale(nozzle->transform(), 0.01f, 0.25f).SetEase(eng::Ease::InSine).OnComplete([ref] {
      if (eng::GameObject* n = ref.Get()) n->SetActive(false);
    });
  }
}

void WaterMode::OnSessionEnd(GameManager& gm) {
  StopRoutine(gm.volleyRoutine);
  gm.volleyRoutine = {};
  // Taken before phase_ is reset below. In Play the coroutine has already put these things back
  // itself, and in Off it holds nothing to give back.
  const bool cut = phase_ != Phase::Off && phase_ != Phase::Play;
  if (cut) {
    // What the volley took away for its duration comes back for whatever follows.
    gm.startwater = false;
    SetActive(gm.nextTextObj, true);
    if (eng::Text* t = gm.buttomText.Get(); t && t->text.starts_with("剩余")) t->SetText("");
  }
  if (eng::GameObject* nozzle = gm.waterFrie.Get()) {
    eng::tween::Kill(nozzle->ref());
    nozzle->SetActive(false);
  }
  phase_ = Phase::Off;
  fired_ = 0;
  woken_ = false;
}

void WaterMode::Report(const GameManager& gm, nlohmann::json& out) const {
  out["phase"] = PhaseName(phase_);
  out["startwater"] = gm.startwater;
  out["shotsFired"] = fired_;
  // With waterCount 10 and 4 fired this gives 6; after a session end it is 0, not the full count.
  out["shotsLeft"] = phase_ == Phase::Off ? 0 : gm.waterCount - fired_;
  out["woken"] = woken_;
  out["waterUpPower"] = gm.waterUpPower;
  nlohmann::json nozzle = nullptr;
  if (const WaterFrie* n = NozzleOf(gm)) {
    nozzle = {{"shown", n->gameObject().activeSelf()}, {"y", n->y}, {"speed", n->speed}, {"max", n->max},
              {"add", n->add}};
  }
  out["nozzle"] = nozzle;
}

}  // namespace game
