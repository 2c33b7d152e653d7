// The mode switch's scene-load step, its frame, the starts, the layouts and camera steps, the dialogs and
// notices, haptics and the report. The five exits are in ModeManagerExits.cpp.
#include "game/app/ModeManager.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/services/DesktopHaptics.h"
#include "engine/services/Haptics.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimator.h"
#include "game/app/AudioManager.h"
#include "game/app/EffectManager.h"
#include "game/core/CellBox.h"
#include "game/core/GameManager.h"
#include "game/meta/Keys.h"
#include "game/meta/MapManager.h"
#include "game/meta/Prefs.h"
#include "game/meta/SaveManager.h"
#include "game/net/EnemyCurrentCell.h"
#include "game/net/MetaGameController.h"
#include "game/net/NetMain.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace game {

namespace {

// Takes the player from the menu into a game and runs the menu around it. A start press takes the
// lock `canc` and waits; the entry then writes the mode flags to GameManager, restarts the board
// (the same-scene match does not) and calls Layout. Layout picks the scene roots, clears
// `showmenu` and stores a camera step in `pendingStep_`, which a delayed call or SkipCameraMove
// runs once to show the play camera and the HUD. The restart must come before Layout, which prunes
// the cube lists. Update moves the menu's alpha toward what `showmenu` asks for.
eng::Haptics* g_bound = nullptr;

// An empty reference is skipped, so callers pass scene references without checking them first.
void SetActive(const eng::ObjectRef& object, bool on) {
  if (eng::GameObject* o = object.Get()) o->SetActive(on);
}

// True only if the object's parents are active too; an empty reference counts as hidden.
bool Shown(const eng::ObjectRef& object) {
  const eng::GameObject* o = object.Get();
  return o && o->activeInHierarchy();
}

void Trigger(const eng::Ref<eng::UiAnimator>& animator, const char* name) {
  if (eng::UiAnimator* a = animator.Get()) a->SetTrigger(name);
}

// The map manager is reached through the game manager, so this is null while either is absent and
// callers must check.
MapManager* Map() {
  GameManager* gm = GameManager::instance;
  eng::GameObject* o = gm ? gm->mapManager.Get() : nullptr;
  return o ? o->GetComponent<MapManager>() : nullptr;
}

eng::Camera* CameraOf(const eng::ObjectRef& object) {
  eng::GameObject* o = object.Get();
  return o ? o->GetComponent<eng::Camera>() : nullptr;
}

}  // namespace

// ---- scene load and the frame ----

void ModeManager::OnSceneLoaded() {
  BindInstance();
  SetActive(selfScene, true);
  SetActive(cam1, true);
  // Also switches the rig's own camera on, which the menu is drawn with.
  ShowCam2(false);
  currentIndex = 1;
  SetActive(enemyScene, false);
  Theme();
  showmenu = true;
  // The menu shows no mode's HUD.
  for (const eng::ObjectRef* hud : {&ingameUI, &levelmodeUI, &matchGameUI, &matchOneUI}) SetActive(*hud, false);
  if (eng::Text* t = levelText.Get()) t->SetText(fmt::format("第{0}关", Prefs::GetInt(keys::mlevel)));
  CheckIFUnlockSkinMode();
}

void ModeManager::Update() {
  const float dt = time().deltaTime;
  // The cooldown runs down here and `coldtime` is refilled when it ends, so the next press gets
  // the whole 0.3 s again.
  if (mactcbtn) {
    coldtime -= dt;
    if (coldtime <= 0.0f) {
      mactcbtn = false;
      coldtime = kMatchCooldown;
    }
  }
  // The flag is cleared before the exit runs, so one request leaves the match once.
  if (quit) {
    quit = false;
    OnBackMenuWhenMatch_Over();
  }
  if (outDealCan) StepMenuFade(dt);
  // The mode is not checked: Escape opens the dialog over a running game as well as over the menu.
  if (eng::Input::Of(world()).GetKeyDown(eng::Key::Escape)) {
    SetActive(quitpanel, true);
    Trigger(quitanim, "open");
    Click();
  }
  // The rig shows the play camera's sky, which the colour theme tints.
  eng::Camera* rig = CameraOf(cam1);
  const eng::Camera* play = CameraOf(cam2);
  // While the play camera is shown the rig's camera is disabled, and the copy is skipped.
  if (rig && play && rig->enabled()) {
    rig->backgroundColor = play->backgroundColor;
    rig->skyTopColor = play->skyTopColor;
  }
}

// One step of the fade toward `showmenu`. At 4 alpha per second a full fade takes 0.25 s; coming
// in, the menu takes input from alpha 0.9, about 0.225 s after the start from 0. A step of 0
// seconds is valid and just applies the state that the present alpha calls for.
void ModeManager::StepMenuFade(float dt) {
  eng::CanvasGroup* group = menuui.Get();
  if (!group) return;
  eng::GameObject& menu = group->gameObject();
  if (showmenu) {
    if (!menu.activeSelf()) menu.SetActive(true);
    group->alpha = std::min(1.0f, group->alpha + kFadeRate * dt);
    if (group->alpha >= 0.9f) group->interactable = group->blocksRaycasts = true;
  } else {
    // Input is shut off on the first step of the fade-out, before the menu has visibly gone, so no
    // button can be pressed on the way out.
    group->interactable = group->blocksRaycasts = false;
    group->alpha = std::max(0.0f, group->alpha - kFadeRate * dt);
    // Faded out, the menu is put away: nothing of it is laid out or drawn under the game.
    if (group->alpha <= 0.0f && menu.activeSelf()) menu.SetActive(false);
  }
}

// ---- starting ----

void ModeManager::NewStartBtn(int i) {
  // While the map manager's `tiyanNow` is set, a press does nothing at all, not even a pulse.
  if (const MapManager* map = Map(); map && map->tiyanNow) return;
  HapTic(1);
  currentIndex = i;
  if (canc) return;
  canc = true;
  // The button number is captured, so the entry that runs belongs to the press that took the lock;
  // it does not read `currentIndex`, which a later press may have changed.
  Invoke(kStart, kStartDelay, [this, i] {
    // Released before the branches below, so the early return of the cooldown cannot leave the
    // start buttons locked.
    canc = false;
    Theme();
    if (i == 3) {
      // The cooldown counts from the request, not from the press: a second request is dropped
      // until 0.3 s after the first one went out.
      if (mactcbtn) return;
      mactcbtn = true;
      // This only asks the service for a match. The mode is entered later, when
      // OnStartNormal_MatchMode is called.
      if (NetMain* service = Service()) service->OutStartLinkNet();
      else ShowOnlineTip();
    } else if (i == 2) {
      OnClickStart50();
    } else if (i == 1) {
      OnClickStartNormal();
    }
  });
}

// `levelMode` is cleared before SetWaterModeAndMatchMode, because that call restarts the board and
// the flags must be right by then. The other entries that restart keep the same order.
void ModeManager::OnClickStartNormal() {
  SetActive(redline, true);
  if (GameManager* gm = GameManager::instance) gm->levelMode = false;
  mode_ = "endless";
  SetWaterModeAndMatchMode(0, false);
  Layout(2);
}

// The count of 50 is what turns `waterMode` on; an entry passing 0 turns it off.
void ModeManager::OnClickStart50() {
  SetActive(redline, true);
  if (GameManager* gm = GameManager::instance) gm->levelMode = false;
  mode_ = "water";
  SetWaterModeAndMatchMode(50, false);
  Layout(1);
}

// Shares the lock with NewStartBtn, so a level and another mode cannot both be pending. The pulse
// comes after the check: a refused press is not felt.
void ModeManager::OnClickLevelMode() {
  if (canc) return;
  canc = true;
  HapTic(1);
  Invoke(kStartLevel, kStartDelay, [this] { StartLevel(); });
}

void ModeManager::StartLevel() {
  GameManager* gm = GameManager::instance;
  SetActive(redline, false);
  if (gm) gm->levelMode = true;
  mode_ = "level";
  SetWaterModeAndMatchMode(0, false);
  // Runs after the restart, so the level's cubes are already in the session's list and survive the
  // pruning there.
  Layout(5);
  Theme();
  if (gm) {
    if (eng::Text* gold = gm->goldTextInLevel.Get()) gold->SetText(std::to_string(Prefs::GetInt(keys::gold)));
  }
  // Held until the whole entry is done, unlike in NewStartBtn, which frees the lock first.
  canc = false;
}

void ModeManager::OnStartNormal_MatchMode() {
  SetActive(redline, true);
  if (GameManager* gm = GameManager::instance) gm->levelMode = false;
  mode_ = "match";
  SetWaterModeAndMatchMode(0, true);
  Layout(3);
}

void ModeManager::OnClickSameSceneMatch() {
  if (NetMain* service = Service()) service->MatchRoom2();
  else ShowOnlineTip();
}

// Does not go through SetWaterModeAndMatchMode, so the board is not restarted and the match flags
// are set here by hand.
void ModeManager::OnStartNormal_MatchMode2() {
  SetActive(redline, true);
  if (GameManager* gm = GameManager::instance) {
    gm->levelMode = false;
    gm->oneWin = gm->myturn = gm->matchMode = false;
    gm->oneSceneMode = true;
    // This entry starts no session of the controller, so the skin's faces are taken here.
    gm->SetPiFuPath();
    if (eng::GameObject* turn = gm->turnCanvasGroup.Get()) {
      if (auto* group = turn->GetComponent<eng::CanvasGroup>()) group->alpha = 0.0f;
    }
    gm->shouldReceive = false;
  }
  mode_ = "same";
  Layout(4);
}

// Sets the flags, then restarts the board, in that order. A count of 0 means no water mode: 50
// gives `waterCount` 50 and `waterMode` true, 0 gives 0 and false. `oneSceneMode` is cleared here
// so that it does not carry over from a same-scene match.
void ModeManager::SetWaterModeAndMatchMode(int count, bool match) {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  gm->oneSceneMode = false;
  gm->matchMode = match;
  gm->waterCount = count;
  gm->waterMode = count != 0;
  gm->ResetLevel(false, true);
  if (eng::GameObject* aim = gm->aimLine.Get()) aim->SetActive(false);
}

// The numbers are not those of NewStartBtn: 1 is projectile, 2 endless, 3 the two-scene match, 4
// the same-scene match, 5 a level. Button 1 therefore ends in Layout(2).
void ModeManager::Layout(int i) {
  if (GameManager* gm = GameManager::instance) {
    // The fire points start empty: the opponent's cubes and their registry; the session's list keeps what
    // the start just built (a level's cubes), losing only the cubes of before; the same-scene list and the
    // mirrored cubes go.
    if (NetMain* net = netMain.Get()) {
      if (MetaGameController* meta = net->game.Get()) {
        if (meta->enemyCurrentCell) meta->enemyCurrentCell->Clear();
        meta->ClearMirrors();
      }
    }
    // Only references whose cube is gone are dropped; clearing the list would lose the cubes just
    // built.
    std::erase_if(gm->allCellBoxList, [](const eng::Ref<CellBox>& cube) { return !cube; });
    gm->allCellBoxListSame.clear();
    if (eng::GameObject* holder = gm->netCellTransform.Get()) {
      // The list is copied first, so the loop does not depend on what Destroy does to the parent's
      // own list.
      const std::vector<eng::Transform*> children = holder->transform().children();
      for (eng::Transform* c : children) world().Destroy(c->gameObject());
    }
  }
  // Set before the range check: a number outside 1 to 5 still fades the menu out, but shows no
  // scene and starts no camera move.
  showmenu = false;
  if (i < 1 || i > 5) return;
  // A return still under way must not bring the menu back over the new game.
  CancelInvoke(kBackUI);
  const GameManager* gm = GameManager::instance;
  switch (i) {
    case 3:
      // The opponent's scene is shown only when the game manager's `sync` is set.
      ShowScenes(true, gm && gm->sync, false);
      pendingStep_ = &ModeManager::ChangeCamMatch;
      break;
    case 4:
      ShowScenes(false, false, true);
      pendingStep_ = &ModeManager::ChangeCamMatchOne;
      break;
    case 5:
      // The opponent's root keeps the visibility it has; it is passed in because ShowScenes also
      // sets the map parent from it.
      ShowScenes(true, Shown(enemyScene), false);
      pendingStep_ = &ModeManager::ChangeCamLevel;
      break;
    default:
      ShowScenes(true, Shown(enemyScene), false);
      pendingStep_ = &ModeManager::ChangeCam;
      break;
  }
  if (eng::UiAnimator* rig = cam1anim.Get()) rig->SetBool("in", true);
  // If two layouts follow each other within 0.501 s, only the later one's step runs.
  CancelInvoke(kCameraStepCall);
  Invoke(kCameraStepCall, kCameraStep, [this] {
    // Emptied before the call, so a step runs once even if it starts another layout.
    void (ModeManager::*step)() = pendingStep_;
    pendingStep_ = nullptr;
    if (step) (this->*step)();
  });
}

void ModeManager::ShowScenes(bool self, bool enemy, bool both) {
  // Read before the roots change. Going from the same-scene match to endless, it is true and the
  // label comes back; between two other modes the label is left alone.
  const bool wasBoth = Shown(bothScene);
  SetActive(selfScene, self);
  SetActive(enemyScene, enemy);
  SetActive(bothScene, both);
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  // The opponent's mirrored lane lies where the scene being built stands beyond the own lane.
  if (MapManager* map = Map()) SetActive(map->maps_Parent, !enemy);
  // The shared board has no next-cube preview; leaving it brings the label back (other modes show and hide
  // it themselves, the volley among them).
  if (both || wasBoth) SetActive(gm->nextTextObj, !both);
}

// Does nothing unless a camera step is still waiting, so it has to follow an entry's Layout.
void ModeManager::SkipCameraMove() {
  if (!IsInvoking(kCameraStepCall)) return;
  CancelInvoke(kCameraStepCall);
  if (eng::GameObject* rig = cam1.Get()) eng::tween::Kill(rig->ref(), true);
  if (eng::CanvasGroup* group = menuui.Get()) {
    group->alpha = 0.0f;
    // With alpha at 0 and `showmenu` cleared by Layout, a step of no time blocks the menu's input
    // and deactivates it at once.
    StepMenuFade(0.0f);
  }
  void (ModeManager::*step)() = pendingStep_;
  pendingStep_ = nullptr;
  if (step) (this->*step)();
}

// Only the rig's camera component is switched. The cam1 object stays active, so its animator can
// still move it.
void ModeManager::ShowCam2(bool on) {
  SetActive(cam2, on);
  if (eng::Camera* rig = CameraOf(cam1)) rig->SetEnabled(!on);
}

void ModeManager::ShowHud(const eng::ObjectRef& hud) {
  ShowCam2(true);
  SetActive(hud, true);
}

void ModeManager::ShowScoreLines(bool on) {
  for (const eng::ObjectRef& line : scoreLines) SetActive(line, on);
}

void ModeManager::ChangeCam() {
  ShowCam2(true);
  ShowScoreLines(true);
  // From the fifth finished game on, the opening skill panel shows the HUD when it closes.
  if (Prefs::GetInt(keys::jiesuo5) <= 4) SetActive(ingameUI, true);
}

void ModeManager::ChangeCamLevel() {
  // The level plays with the in-game buttons; its own HUD takes the place of the score lines.
  ShowHud(ingameUI);
  // The reference is tested, not its visibility: in a scene without a level HUD the score lines
  // stay as the fallback.
  ShowScoreLines(!levelmodeUI);
  SetActive(levelmodeUI, true);
}

void ModeManager::ChangeCamMatch() { ShowHud(matchGameUI); }

void ModeManager::ChangeCamMatchOne() { ShowHud(matchOneUI); }

// ---- dialogs and notices ----

void ModeManager::Quit() {
  Click();
  spdlog::info("menu: quit");
  // Nothing closes here; the program has to poll quitRequested().
  quitRequested_ = true;
}

void ModeManager::CancelQuit() {
  Click();
  SetActive(quitpanel, false);
}

// Runs on scene load and on each return to the menu. Until `jiesuopf` is stored, reaching level 10
// or having `maxTime` set opens the skin shop notice. Once it is stored, the next run opens the
// wheel notice, so the two do not open in the same call.
void ModeManager::CheckIFUnlockSkinMode() {
  AudioManager* audio = AudioManager::instance;
  if (Prefs::GetInt(keys::jiesuopf) > 0) {
    SetActive(pifuObj, true);
    if (Prefs::GetInt(keys::jiesuozhuan) <= 0) {
      if (audio) audio->OnSuccess();
      // Stored as the notice opens, so it shows once even if its button is not pressed. The skin
      // shop notice is stored only by OnClickOKIGetit and returns until then.
      Prefs::SetInt(keys::jiesuozhuan, 1);
      SetActive(zhuanpanUnlockPanel, true);
      Trigger(zhuanpanAnim, "open");
    }
    SetActive(zhuanpanObj, true);
    return;
  }
  const SaveManager* save = saveManager.Get();
  const bool playedLong = save && save->maxTime;
  // Level 9 still returns here; level 10 goes on.
  if (!playedLong && Prefs::GetInt(keys::mlevel) <= 9) return;
  if (audio) audio->OnSuccess();
  SetActive(pifuunlockPanel, true);
  SetActive(pifuObj, true);
  Trigger(pifuAnim, "open");
}

void ModeManager::OnClickOKIGetit() {
  Prefs::SetInt(keys::jiesuopf, 1);
  SetActive(pifuunlockPanel, false);
  Click();
}

void ModeManager::OnClickOKIGetit2() {
  SetActive(zhuanpanUnlockPanel, false);
  Click();
}

void ModeManager::DoButtonAnim(eng::UiAnimator* animator) {
  if (animator) animator->SetTrigger("show");
}

void ModeManager::ShowOnlineTip() {
  spdlog::info("menu: no online service in this scene");
  if (eng::Text* t = onlineTipText.Get()) t->SetText(kNoService);
  SetActive(onlineTip, true);
}

void ModeManager::OnCloseOnlineTip() {
  Click();
  SetActive(onlineTip, false);
}

NetMain* ModeManager::Service() const { return netMain.Get(); }

void ModeManager::Theme() {
  // The scene's reference comes first; the global instance serves only when none is set.
  if (EffectManager* e = effectManager ? effectManager.Get() : EffectManager::instance) {
    e->RandomOneColor(Prefs::GetInt(keys::currentMap));
  }
}

void ModeManager::Click() {
  if (AudioManager::instance) AudioManager::instance->OnClickBtn();
}

// ---- haptics ----

void ModeManager::BindHaptics(eng::Haptics* haptics) { g_bound = haptics; }

// A bound output wins over the game's own. It is kept as a plain pointer, so whoever binds it must
// unbind it with null before destroying it. `triedOwn_` makes the choice of an own output once; a
// headless run keeps null from then on.
eng::Haptics* ModeManager::Output() {
  if (g_bound) return g_bound;
  if (!triedOwn_) {
    triedOwn_ = true;
    if (!world().headless()) ownHaptics_ = std::make_unique<eng::DesktopHaptics>();
  }
  return ownHaptics_.get();
}

void ModeManager::HapTic(int h) {
  // Read on every pulse, so changing the stored switch works at once.
  if (Prefs::GetInt(keys::haptic) != 1) return;
  if (eng::Haptics* out = Output()) out->Pulse(eng::Haptics::StrengthOf(h));
  else spdlog::debug("haptic pulse {} (no output)", h);
}

// ---- state and the report ----

std::string ModeManager::screen() const {
  // The order of the tests matters. `mode_` is already set while the camera moves in, so
  // "cameraIn" must come before "inMode", and a new start outranks a return still pending.
  if (canc || IsInvoking(kStart) || IsInvoking(kStartLevel)) return "starting";
  if (IsInvoking(kCameraStepCall)) return "cameraIn";
  if (!mode_.empty()) return "inMode";
  if (IsInvoking(kBackUI)) return "returning";
  return "menu";
}

float ModeManager::menuAlpha() const {
  const eng::CanvasGroup* group = menuui.Get();
  return group ? group->alpha : 0.0f;
}

void ModeManager::Report(const GameManager& /*gm*/, nlohmann::json& out) const {
  const eng::CanvasGroup* group = menuui.Get();
  // The menu counts as interactable only if it is also visible, since a deactivated group may
  // still hold its last flag.
  out = {{"screen", screen()},
         {"mode", mode_},
         {"currentIndex", currentIndex},
         {"canc", canc},
         {"mactcbtn", mactcbtn},
         {"coldtime", coldtime},
         {"showmenu", showmenu},
         {"menuAlpha", menuAlpha()},
         {"menuInteractable", group != nullptr && group->interactable && Shown(group->gameObject().ref())},
         {"cam2", Shown(cam2)},
         {"quitDialog", Shown(quitpanel)},
         {"onlineTip", Shown(onlineTip)},
         {"onlineService", Service() != nullptr},
         {"notices", {{"skinShop", Shown(pifuunlockPanel)}, {"wheel", Shown(zhuanpanUnlockPanel)}}},
         {"entries", {{"skinShop", Shown(pifuObj)}, {"wheel", Shown(zhuanpanObj)}}},
         {"pending",
          {{"start", IsInvoking(kStart) || IsInvoking(kStartLevel)},
           {"cameraStep", IsInvoking(kCameraStepCall)},
           {"BackUI", IsInvoking(kBackUI)},
           {"backRest", IsInvoking(kbackRest)},
           {"BackRestMatch", IsInvoking(kBackRestMatch)}}}};
}

}  // namespace game
