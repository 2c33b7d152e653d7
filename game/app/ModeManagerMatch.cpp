// The mode switch's part for the online matches: their two entries (the mode flags, the scene roots, the
// camera step and the match's HUD) and their three exits back to the menu.
#include "game/app/ModeManager.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/app/AudioManager.h"
#include "game/app/UIManager.h"
#include "game/core/GameManager.h"
#include "game/meta/MapManager.h"
#include "game/net/EnemyCurrentCell.h"
#include "game/net/MetaGameController.h"
#include "game/net/NetMain.h"
#include "game/net/TurnMatch.h"
#include "game/props/PropManager.h"

namespace game {

namespace {

void Show(const eng::ObjectRef& o, bool on) {
  if (eng::GameObject* g = o.Get()) g->SetActive(on);
}

}  // namespace

void ModeManager::ShowScenes(bool self, bool enemy, bool both) {
  Show(selfScene, self);
  Show(enemyScene, enemy);
  Show(bothScene, both);
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  // The opponent's mirrored lane lies where the scene being built stands beyond the own lane.
  if (eng::GameObject* map = gm->mapManager.Get()) {
    if (MapManager* m = map->GetComponent<MapManager>()) Show(m->maps_Parent, !enemy);
  }
  // The shared board has no next-cube preview.
  Show(gm->nextTextObj, !both);
}

void ModeManager::Layout(int i) {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  // The fire points cleared: the opponent's cubes and their registry, the cube lists.
  if (NetMain* net = netMain.Get()) {
    if (MetaGameController* meta = net->game.Get()) {
      if (meta->enemyCurrentCell) meta->enemyCurrentCell->Clear();
      meta->ClearMirrors();
    }
  }
  gm->allCellBoxList.clear();
  gm->allCellBoxListSame.clear();
  showmenu = false;
  if (i < 1 || i > 5) return;
  Show(ingameUI, false);
  eng::ObjectRef hud;
  if (i == 3) {
    ShowScenes(true, gm->sync, false);
    hud = matchGameUI;
  } else if (i == 4) {
    ShowScenes(false, false, true);
    hud = matchOneUI;
  } else {
    ShowScenes(true, false, false);
    hud = ingameUI;
  }
  Invoke("CameraStep", kCameraStepSeconds, [hud] { Show(hud, true); });
}

void ModeManager::OnStartNormal_MatchMode() {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  Show(redline, true);
  gm->levelMode = false;
  SetWaterModeAndMatchMode(0, true);
  Layout(3);
}

void ModeManager::OnStartNormal_MatchMode2() {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  Show(redline, true);
  gm->levelMode = false;
  gm->oneWin = gm->myturn = gm->matchMode = false;
  gm->oneSceneMode = true;
  // This entry starts no session of the controller, so the skin's faces are taken here.
  gm->SetPiFuPath();
  if (eng::GameObject* group = gm->turnCanvasGroup.Get()) {
    if (auto* canvasGroup = group->GetComponent<eng::CanvasGroup>()) canvasGroup->alpha = 0.0f;
  }
  gm->shouldReceive = false;
  Layout(4);
}

void ModeManager::BackUI() {
  showmenu = true;
  if (GameManager* gm = GameManager::instance) {
    if (eng::Text* t = gm->shootCountText.Get()) t->SetText("");
    if (PropManager* p = gm->propManager.Get()) p->StopAllCon();
  }
}

void ModeManager::LeaveMatchScreens(float backUiSeconds) {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  CancelInvoke("CameraStep");
  if (UIManager* ui = gm->uIManager.Get()) {
    ui->OutClosePanel();
    ui->OutCloseAI();
  }
  gm->inGame = false;
  Show(matchGameUI, false);
  Show(matchOneUI, false);
  for (const eng::ObjectRef* panel : {&gm->winPanel, &gm->losePanel, &gm->pingPanel, &gm->winp, &gm->losep}) {
    Show(*panel, false);
  }
  world().clock().timeScale = 1.0f;
  if (AudioManager::instance) AudioManager::instance->OnClickBtn();
  Invoke("BackUI", backUiSeconds, [this] { BackUI(); });
  ShowScenes(true, false, false);
  // The camera-out tail: the board cleared, the aim line hidden.
  gm->ClearSceneWhenBackToMenu();
  if (TurnMatch* t = TurnMatch::instance) t->ClearCellList();
  Show(gm->aimLine, false);
}

void ModeManager::OnBackMenuWhenMatch_Over() {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  if (NetMain* net = netMain.Get()) net->LeaveRoom();
  gm->enemylose = gm->lose = false;
  LeaveMatchScreens(0.05f);
}

void ModeManager::QuitMatchRoom() {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  gm->enemylose = false;
  gm->lose = true;
  LeaveMatchScreens(0.1f);
  Invoke("LeaveRoom", 0.05f, [this] {
    if (NetMain* net = netMain.Get()) net->LeaveRoom();
  });
}

void ModeManager::QuitSameMatchRoom() {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  gm->oneSceneMode = false;
  LeaveMatchScreens(0.1f);
  Invoke("LeaveRoom", 0.05f, [this] {
    if (NetMain* net = netMain.Get()) net->LeaveRoom();
  });
}

}  // namespace game
