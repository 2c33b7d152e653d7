// The launcher: the pointer handling that aims it (mouse and first touch), the launch with its force by
// value, its readiness gate, and the waiting cube's tilt limit.
#include "game/core/GameManager.h"

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Text.h"
#include "game/core/CellBox.h"
#include "game/meta/Prefs.h"
#include "game/props/CellBomb.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace game {

// ---- pure rules ----

float GameManager::ClampAxisX(float dragPixels) {
  // axisX / -15 stays within [-28, 28].
  return std::clamp(dragPixels, -420.0f, 420.0f);
}

float GameManager::AimYaw(float axisXPixels) { return std::clamp(axisXPixels / -15.0f, -28.0f, 28.0f); }

float GameManager::MaxBoxAngleFor(int value, float yaw) {
  float limit = 0.0f;
  switch (value) {
    case 2: limit = 18.0f; break;
    case 4: limit = 16.0f; break;
    case 8: limit = 14.0f; break;
    case 16: limit = 12.0f; break;
    case 32: limit = 10.0f; break;
    case 64: limit = 8.0f; break;
    default: return 18.0f;  // big cubes sit at a fixed tilt whatever the aim
  }
  return std::clamp(yaw, -limit, limit);
}

float GameManager::MaxBoxAngle(float yaw) const {
  const CellBox* c = cellBoxNow.Get();
  return MaxBoxAngleFor(c ? c->id : 2, yaw);
}

float GameManager::LaunchForce(int value) { return static_cast<float>(MathfDeal(value)) * -50.0f - 3850.0f; }

// ---- pointer handling ----

bool GameManager::TouchReasonablePlace() const {
  if (eng::Input::Of(world()).selectedElement()) return false;
  if (matchgameOver && matchMode) return false;
  return true;
}

bool GameManager::TouchReasonablePlaceMobile() const {
  return TouchReasonablePlace() && eng::Input::Of(world()).touchCount() > 0;
}

void GameManager::OnPress(const glm::vec3& pos) {
  CancelInvoke(kCanSkill);
  canskill = false;
  startPos = pos;
  ShowAimLine(true);
}

void GameManager::OnRelease() {
  Invoke(kCanSkill, 0.5f, [this] { CanSkill(); });
  SetTextOf(buttomText, "");
  SetActiveOf(tipTextButtom, false);
  if (oneSceneMode) {
    ReleaseToShootSame();
    return;
  }
  ReleaseToShoot(false);
}

void GameManager::ReleaseToShootSame() {
  // subsystem hook: ReleaseToShootSame
  if (!hooks.ReleaseToShootSame(*this)) spdlog::info("same-scene shot with no match to take it");
}

void GameManager::ApplyAim(float yaw) {
  // The same-scene launcher turns its own pivot, and its cube takes the aim without the tilt limit.
  if (oneSceneMode) {
    if (eng::GameObject* pivot = firePointSame.Get()) pivot->transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
    if (eng::GameObject* box = BoxNow.Get()) box->transform().SetLocalEulerAngles({-90.0f, yaw, 0.0f});
    return;
  }
  if (eng::GameObject* pivot = firePoint.Get()) pivot->transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
  if (eng::GameObject* box = BoxNow.Get(); box && box->transform().parent() &&
                                           firePoint2.Get() == &box->transform().parent()->gameObject()) {
    box->transform().SetLocalEulerAngles({-90.0f, MaxBoxAngle(yaw), 0.0f});
  }
}

void GameManager::DealControl() {
  const eng::Input& in = eng::Input::Of(world());
  const bool levelDecided = levelMode && (levelsuccess || levelfailed);

  if (TouchReasonablePlace()) {
    if (levelDecided) return;
    const glm::vec2 m = in.mousePosition();
    if (in.GetMouseButtonDown(0) && canShoot) OnPress({m.x, m.y, 0.0f});
    if (in.GetMouseButton(0) && canShoot && !autoShoot) {
      ShowAimLine(true);
      SetTextOf(buttomText, "松开手指发射方块");
      nowPos = {m.x, m.y, 0.0f};
      axisX = nowPos != startPos ? ClampAxisX(-(nowPos.x - startPos.x)) : 0.0f;
    } else {
      axisX = 0.0f;
    }
    if (in.GetMouseButtonUp(0) && canShoot && !autoShoot) OnRelease();
    if (!autoShoot) ApplyAim(AimYaw(axisX));
  }

  if (TouchReasonablePlaceMobile() && !levelDecided) {
    const eng::Touch t = in.GetTouch(0);
    const glm::vec3 p(t.position.x, t.position.y, 0.0f);
    if (t.phase == eng::TouchPhase::Began && canShoot) OnPress(p);
    if (t.phase == eng::TouchPhase::Moved && canShoot && !autoShoot) {
      ShowAimLine(true);
      SetTextOf(buttomText, "松开手指发射方块");
      ApplyAim(AimYaw(axisX));
      nowPos = p;
      axisX = nowPos != startPos ? ClampAxisX(-(nowPos.x - startPos.x)) : 0.0f;
    } else {
      axisX = 0.0f;
    }
    if (t.phase == eng::TouchPhase::Canceled && canShoot && !autoShoot) OnRelease();
  }
}

// ---- launch ----

void GameManager::ReleaseToShoot(bool init) {
  if (init) {
    // The projectile volley's shot, fired by the volley's part.
    // subsystem hook: VolleyShot
    hooks.VolleyShot(*this);
    return;
  }
  eng::GameObject* pool = shootPool.Get();
  eng::GameObject* pivot = firePoint.Get();
  if (!pool || !pivot) return;
  const glm::vec3 forward = pivot->transform().forward();

  if (currentBoxisBomb && BombNow) {
    eng::GameObject* bomb = BombNow.Get();
    if (auto* body = bomb->GetComponent<eng::Rigidbody>()) body->SetIsKinematic(false);
    ShowAimLine(false);
    canShoot = false;
    bomb->transform().SetParent(&pool->transform(), true);
    if (auto* body = bomb->GetComponent<eng::Rigidbody>()) body->AddForce(-3900.0f * forward);
    if (CellBomb* b = bomb->GetComponent<CellBomb>()) b->canCheck = true;
    return;
  }
  if (currentBoxisWan && WanNow) {
    eng::GameObject* wan = WanNow.Get();
    ShowAimLine(false);
    canShoot = false;
    wan->transform().SetParent(&pool->transform(), true);
    if (auto* body = wan->GetComponent<eng::Rigidbody>()) {
      body->SetIsKinematic(false);
      body->AddForce(-3900.0f * forward);
    }
    if (CellBox* c = wan->GetComponent<CellBox>()) {
      c->canCheck = true;
      c->iamWan = true;
    }
    return;
  }

  // A numbered cube waits only while it sits in the launcher's holder; once launched it is in the pool, so
  // a second call for the same cube does nothing.
  eng::GameObject* box = BoxNow.Get();
  eng::GameObject* holder = firePoint2.Get();
  CellBox* cell = cellBoxNow.Get();
  if (!box || !cell || !holder || box->transform().parent() != &holder->transform()) return;

  ShowAimLine(false);
  allCellBoxList.emplace_back(cell);
  canShoot = false;
  box->transform().SetParent(&pool->transform(), true);
  if (eng::Rigidbody* body = rb.Get()) {
    body->SetIsKinematic(false);
    body->AddForce(LaunchForce(cell->id) * forward);
  }
  shootCount += 1;
  if (!levelMode) SetTextOf(shootCountText, fmt::format("已发射{0}次", shootCount));
  cell->canCheck = true;
  if (levelMode) {
    stepCount -= 1;
    ShowStepCount();
    // The last step arms the out-of-steps check once the shot has had its moment.
    if (stepCount == 0) Invoke(kAllStop, 0.5f, [this] { AllStop(); });
    cannnnn = true;
  }
  DealConRate();
}

// ---- readiness ----

void GameManager::ShowStepCount() { SetTextOf(stepText, fmt::format("{0}<size=20>步</size>", stepCount)); }

void GameManager::SetCanShoot() { StartRoutine(SetCanShootRoutine()); }

eng::Routine GameManager::SetCanShootRoutine() {
  co_await eng::WaitSeconds{0.01f};
  canShoot = true;
  // The auto-aim player takes its turn when a numbered cube waits.
  // subsystem hook: OnLauncherReady
  if (!currentBoxisBomb && !currentBoxisWan) hooks.OnLauncherReady(*this);
}

void GameManager::SetCantShoot() { canShoot = false; }

// ---- the auto player's switches ----

void GameManager::AutoShootPrepare() {
  SetActiveOf(tipTextButtom, false);
  // The auto player launches numbered cubes only: a bomb or universal cube waits for the player.
  if (!currentBoxisBomb && !currentBoxisWan) ReleaseToShoot(false);
  ShowAimLine(false);
}

void GameManager::StartAIPlay() {
  // A board clear under way (the one that follows a demo game's end) would sweep the new cube away.
  if (sweeping()) {
    Invoke(kStartAIPlay, 0.1f, [this] { StartAIPlay(); });
    return;
  }
  // A demo game that ended starts the next one from a fresh session: with the end's flags left set the red
  // line would be ignored from then on and the demo would never end again.
  if (overrrr) {
    Prefs::SetInt("currentsource", 0);
    ResetDefaultValue();
    ShowSessionTexts();
  }
  aiplay = true;
  autoShoot = true;
  // The cube is loaded here and now; a first load still pending would put a second one on the launcher.
  CancelInvoke(kLinkLoadRandomBox);
  eng::GameObject* box = BoxNow.Get();
  eng::GameObject* holder = firePoint2.Get();
  const bool waiting = box && holder && box->transform().parent() == &holder->transform();
  if (!waiting && !currentBoxisBomb && !currentBoxisWan) LoadRandomBox(false);
  AutoShootPrepare();
}

void GameManager::StopAIPlay() {
  autoShoot = false;
  aiplay = false;
}

void GameManager::CanSkill() { canskill = true; }

}  // namespace game
