// The five ways back to the menu and their delayed steps. Each exit ends the game's input and panels, then
// runs the camera-out tail: the play camera hidden, the rig moving out, the board cleared; the menu fades in
// with BackUI (0.05 s or 0.1 s later) and the scene screen's marker is refreshed by the rest step (0.8 s).
#include "game/app/ModeManager.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimator.h"
#include "game/app/AdFunctionScript.h"
#include "game/app/AudioManager.h"
#include "game/app/UIManager.h"
#include "game/core/GameManager.h"
#include "game/meta/Keys.h"
#include "game/meta/MapManager.h"
#include "game/meta/Prefs.h"
#include "game/net/NetMain.h"
#include "game/net/TurnMatch.h"
#include "game/props/PropManager.h"

#include <fmt/format.h>

namespace game {

namespace {

// Ends a game in two stages. Each exit at once closes panels, stops input and calls CameraOut,
// which clears `mode_` and the board; delayed calls then bring back the menu, leave the room and
// settle the map. The three match exits also restore the own scene root through ShowScenes, while
// the other two leave the roots alone. The fade itself is not done here: BackUI only sets
// `showmenu`, and the frame update does the rest. Layout cancels a pending BackUI when a new game
// starts first.
void SetActive(const eng::ObjectRef& object, bool on) {
  if (eng::GameObject* o = object.Get()) o->SetActive(on);
}

void ClearText(const eng::Ref<eng::Text>& label) {
  if (eng::Text* t = label.Get()) t->SetText("");
}

// The parent stays, only its children go. They are copied out first, so destroying them cannot
// disturb the loop.
void DestroyChildren(const eng::ObjectRef& parent) {
  eng::GameObject* p = parent.Get();
  if (!p) return;
  const std::vector<eng::Transform*> children = p->transform().children();
  for (eng::Transform* c : children) p->world().Destroy(c->gameObject());
}

void Destroy(const eng::ObjectRef& object) {
  if (eng::GameObject* o = object.Get()) o->world().Destroy(o);
}

MapManager* Map(GameManager* gm) {
  eng::GameObject* o = gm ? gm->mapManager.Get() : nullptr;
  return o ? o->GetComponent<MapManager>() : nullptr;
}

}  // namespace

// Leaves a running game, so the pause panel is closed and the objects in `BombNow` and `WanNow`
// are destroyed along with it.
void ModeManager::OnBackMenu() {
  GameManager* gm = GameManager::instance;
  UIManager* ui = iManager.Get();
  ClearText(teachText);
  if (gm) {
    Destroy(gm->BombNow);
    Destroy(gm->WanNow);
  }
  if (ui) {
    ui->OutCloseAI();
    ui->OutClosePanel();
  }
  // Input ends before CameraOut takes the board away.
  if (gm) gm->inGame = false;
  SetActive(ingameUI, false);
  SetActive(levelmodeUI, false);
  if (ui) ui->ClosePause();
  CameraOut(0.05f);
  Invoke(kbackRest, kRestStep, [this] { backRest(); });
}

void ModeManager::OnBackMenuWhenOver() {
  GameManager* gm = GameManager::instance;
  UIManager* ui = iManager.Get();
  ClearText(teachText);
  // Undoes any slowing or stopping of the clock left over from the finished game.
  world().clock().timeScale = 1.0f;
  if (ui) {
    ui->OutCloseAI();
    ui->OutClosePanel();
  }
  if (gm) gm->inGame = false;
  SetActive(ingameUI, false);
  if (ui) SetActive(ui->gameOverPanel, false);
  Click();
  // Read while the flag still tells which mode was played; it is not cleared here.
  if (gm && gm->levelMode) {
    SetActive(gm->levelSuccessPanel, false);
    SetActive(gm->levelFailedPanel, false);
    SetActive(gm->levelFailedPanelReal, false);
    SetActive(levelmodeUI, false);
    // A won level has raised the stored number, so the menu's label is written again.
    if (eng::Text* t = levelText.Get()) t->SetText(fmt::format("第{0}关", Prefs::GetInt(keys::mlevel)));
  }
  CameraOut(0.05f);
  Invoke(kbackRest, kRestStep, [this] { backRest(); });
  // Comes last, when the return is already under way, and only if the prop manager's `onfullYime`
  // is set.
  const PropManager* props = gm ? gm->propManager.Get() : nullptr;
  if (props && props->onfullYime && AdFunctionScript::Instance) AdFunctionScript::Instance->ShowFullScreenVideoAd();
}

void ModeManager::OnBackMenuWhenMatch_Over() {
  GameManager* gm = GameManager::instance;
  UIManager* ui = iManager.Get();
  if (ui) ui->OutClosePanel();
  ClearText(teachText);
  // The match is decided, so the room is left at once; the two Quit exits wait 0.05 s.
  if (NetMain* service = Service()) service->LeaveRoom();
  if (gm) gm->enemylose = gm->lose = false;
  if (ui) ui->OutCloseAI();
  if (gm) {
    gm->inGame = false;
    HideMatchScreens(*gm);
  }
  world().clock().timeScale = 1.0f;
  Click();
  CameraOut(0.05f);
  // Hiding the opponent's root also brings the map parent back, which ShowScenes hides while that
  // root is shown.
  ShowScenes(true, false, false);
  Invoke(kBackRestMatch, kRestStep, [this] { BackRestMatch(); });
}

// Giving up counts as a loss: `lose` is set and `enemylose` cleared before the room is left. The
// steps then fall at 0.05 s (room), 0.1 s (menu) and 0.8 s (map).
void ModeManager::QuitMatchRoom() {
  GameManager* gm = GameManager::instance;
  UIManager* ui = iManager.Get();
  if (ui) ui->OutClosePanel();
  ClearText(teachText);
  if (gm) {
    gm->enemylose = false;
    gm->lose = true;
  }
  if (ui) ui->OutCloseAI();
  if (gm) {
    gm->inGame = false;
    HideMatchScreens(*gm);
  }
  Click();
  CameraOut(0.1f);
  ShowScenes(true, false, false);
  Invoke(kLeaveRoom, 0.05f, [this] {
    if (NetMain* service = Service()) service->LeaveRoom();
  });
  Invoke(kBackRestMatch, kRestStep, [this] { BackRestMatch(); });
}

// Hides `winp` and `losep` rather than the two-scene result panels, and schedules no rest step.
void ModeManager::QuitSameMatchRoom() {
  GameManager* gm = GameManager::instance;
  if (UIManager* ui = iManager.Get()) ui->OutClosePanel();
  ClearText(teachText);
  if (gm) {
    gm->inGame = false;
    gm->oneSceneMode = false;
    SetActive(matchGameUI, false);
    SetActive(matchOneUI, false);
    SetActive(gm->winp, false);
    SetActive(gm->losep, false);
  }
  Click();
  CameraOut(0.1f);
  // The shared root is still shown at this point, so ShowScenes also brings the next-cube label
  // back.
  ShowScenes(true, false, false);
  Invoke(kLeaveRoom, 0.05f, [this] {
    if (NetMain* service = Service()) service->LeaveRoom();
  });
}

void ModeManager::HideMatchScreens(GameManager& gm) {
  SetActive(matchGameUI, false);
  SetActive(matchOneUI, false);
  SetActive(gm.winPanel, false);
  SetActive(gm.losePanel, false);
  SetActive(gm.pingPanel, false);
}

// The shared tail of all five exits. Without a game manager the camera and menu still return; only
// the board clearing is skipped.
void ModeManager::CameraOut(float backUIDelay) {
  // An exit while the rig is still moving in: its camera step must not show a HUD over the menu.
  CancelInvoke(kCameraStepCall);
  pendingStep_ = nullptr;
  // From here screen() answers "returning" until BackUI has run.
  mode_.clear();
  ShowCam2(false);
  if (eng::UiAnimator* rig = cam1anim.Get()) rig->SetBool("in", false);
  Invoke(kBackUI, backUIDelay, [this] { BackUI(); });
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  gm->ClearSceneWhenBackToMenu();
  if (TurnMatch* turn = TurnMatch::instance) turn->ClearCellList();
  if (eng::GameObject* aim = gm->aimLine.Get()) aim->SetActive(false);
  ClearLanes(*gm);
}

// Empties the four holders but keeps them for the next game.
void ModeManager::ClearLanes(GameManager& gm) {
  // The board clear takes the cubes in play; the menu's camera also sees the launcher, the next-cube
  // preview and what is left of the last effects and floating points.
  DestroyChildren(gm.firePoint2);
  DestroyChildren(gm.nextPosition);
  DestroyChildren(gm.effectPool);
  DestroyChildren(gm.floatValueTransform);
  // These may point at cubes just destroyed, so they are emptied, and shooting is turned off with
  // them.
  gm.BoxNow.Reset();
  gm.cellBoxNow.Reset();
  gm.canShoot = false;
}

// The unlock check runs on each return because the game just played may have reached the level
// that opens a notice.
void ModeManager::BackUI() {
  showmenu = true;
  if (GameManager* gm = GameManager::instance) {
    ClearText(gm->shootCountText);
    if (PropManager* props = gm->propManager.Get()) props->StopAllCon();
  }
  CheckIFUnlockSkinMode();
}

// The map is reset only if `tiyanNow` is set; otherwise it stays as it is.
void ModeManager::backRest() {
  MapManager* map = Map(GameManager::instance);
  if (!map) return;
  map->DealIfShake();
  if (map->tiyanNow) map->Reset();
}

// Unlike backRest, resets the map whatever `tiyanNow` says, and does so before DealIfShake.
void ModeManager::BackRestMatch() {
  MapManager* map = Map(GameManager::instance);
  if (!map) return;
  map->Reset();
  map->DealIfShake();
}

}  // namespace game
