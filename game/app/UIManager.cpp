/*
 * Turns button presses and game events into panel changes and into two flags on GameManager,
 * canShoot and autoShoot. Opening the pause or admin panel clears canShoot; closing one queues a
 * delayed callback that sets it again if the game is still being played. Changes of autoShoot made
 * here are followed by ShowAi, so labels and icons match the flag. The animators of the pause and
 * results panels are looked up in OnSceneLoaded, which has to run before those panels can play
 * their opening. Handles are checked before use, so a scene may lack some of the panels.
 */
#include "game/app/UIManager.h"

#include "engine/input/Input.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimator.h"
#include "engine/ui/UiImage.h"
#include "game/app/AdFunctionScript.h"
#include "game/app/AudioManager.h"
#include "game/app/FPSDisplay.h"
#include "game/app/ModeManager.h"
#include "game/core/GameManager.h"
#include "game/meta/Keys.h"
#include "game/meta/MapManager.h"
#include "game/meta/Prefs.h"
#include "game/props/PropManager.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {

eng::UiAnimator* AnimatorOf(eng::GameObject* o) { return o ? o->GetComponent<eng::UiAnimator>() : nullptr; }

// Null in gives null out, so calls can be nested to reach a grandchild without checks in between.
eng::GameObject* FirstChild(eng::GameObject* o) {
  if (!o || o->transform().children().empty()) return nullptr;
  return &o->transform().children().front()->gameObject();
}

void SetActive(const eng::ObjectRef& object, bool on) {
  if (eng::GameObject* o = object.Get()) o->SetActive(on);
}

// Asks for activity in the hierarchy: a panel that is on under a hidden parent counts as not
// shown.
bool Shown(const eng::ObjectRef& object) {
  const eng::GameObject* o = object.Get();
  return o && o->activeInHierarchy();
}

void SetText(const eng::Ref<eng::Text>& label, const char* text) {
  if (eng::Text* t = label.Get()) t->SetText(text);
}

void Open(const eng::ObjectRef& panel, const eng::Ref<eng::UiAnimator>& animator) {
  SetActive(panel, true);
  if (eng::UiAnimator* a = animator.Get()) a->SetTrigger("open");
}

}  // namespace

void UIManager::OnSceneLoaded() {
  anim = eng::Ref<eng::UiAnimator>(AnimatorOf(FirstChild(pausePanel.Get())));
  anim2 = eng::Ref<eng::UiAnimator>(AnimatorOf(FirstChild(FirstChild(gameOverPanel.Get()))));
  ShowAi(false);
}

void UIManager::Update() {
  GameManager* gm = GameManager::instance;
  if (!gm || !eng::Input::Of(world()).GetKeyDown(eng::Key::M)) return;
  // The key is the in-game button: only where that button is, in a game that is being played.
  if (gm->inGame && !gm->matchMode && !gm->oneSceneMode && PlayGoesOn(*gm)) OutOpenAI();
}

// All three flags must be clear. The delayed callback that gives shooting back tests this again,
// since the game may have ended meanwhile.
bool UIManager::PlayGoesOn(const GameManager& gm) { return !gm.ov && !gm.overrrr && !gm.lockToSuccess; }

// ---- pause ----

void UIManager::ShowPause() {
  Click();
  GameManager* gm = GameManager::instance;
  if (!gm || gm->startwater) return;
  if (gm->levelMode && Prefs::GetInt(keys::inlevel) == 1 && Prefs::GetInt(keys::sybs) == 0) return;
  // Over the revive card or the coming results there is nothing to pause: the launcher is not the player's.
  if (!PlayGoesOn(*gm)) return;
  // Cleared only after every early return, because a refused pause opens no panel whose closing
  // would set it again.
  gm->canShoot = false;
  Open(pausePanel, anim);
}

void UIManager::ClosePause() {
  Click();
  OutClosePanel();
}

// The silent way to close the panel; ClosePause is the same with the click sound.
void UIManager::OutClosePanel() {
  HidePause();
  GiveBackShootingSoon();
}

void UIManager::HidePause() { SetActive(pausePanel, false); }

void UIManager::GiveBackShootingSoon() {
  // Restarts the wait, so two closings 0.05 s apart lead to one callback, 0.1 s after the second.
  CancelInvoke(kGiveBackShooting);
  Invoke(kGiveBackShooting, 0.1f, [] {
    // A restart closes the pause panel too: its launcher is still empty then, and the first load makes it
    // ready by itself.
    GameManager* gm = GameManager::instance;
    const eng::GameObject* holder = gm ? gm->firePoint2.Get() : nullptr;
    if (gm && PlayGoesOn(*gm) && holder && holder->transform().childCount() > 0) gm->canShoot = true;
  });
}

void UIManager::ReSetLevel() {
  EndSceneTrial();
  Click();
  AiOff();
  if (GameManager* gm = GameManager::instance) gm->ResetLevel(false, false);
}

// ---- the AI ----

void UIManager::AutoShoot() {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  // Switching on needs a game in play; otherwise the result is off, whatever the flag was.
  const bool on = !gm->autoShoot && PlayGoesOn(*gm);
  gm->autoShoot = on;
  ShowAi(on);
  // Switching it off launches nothing: the waiting cube stays for the player to aim.
  if (on) gm->AutoShootPrepare();
  ClosePause();
}

void UIManager::OutOpenAI() {
  Click();
  GameManager* gm = GameManager::instance;
  if (!gm || gm->startwater) return;
  if (ModeManager* mode = ModeManager::instance) mode->HapTic(1);
  // Outside play the button can only switch off, so a press then also clears a flag that was left
  // on.
  if (gm->autoShoot || !PlayGoesOn(*gm)) {
    AiOff();
    return;
  }
  gm->autoShoot = true;
  ShowAi(true);
  gm->AutoShootPrepare();
}

void UIManager::OutCloseAI() {
  const GameManager* gm = GameManager::instance;
  if (gm && gm->startwater) return;
  AiOff();
}

void UIManager::AiOff() {
  if (GameManager* gm = GameManager::instance) gm->autoShoot = false;
  ShowAi(false);
}

// Only paints the labels and icons. It doesn't touch autoShoot, so a caller that changes the flag
// sets it separately.
void UIManager::ShowAi(bool on) {
  const char* label = on ? kAiOn : kAiOff;
  SetText(outText, label);
  SetText(outText2, label);
  const std::string& icon = spautoicon[on ? 0 : 1];
  if (eng::UiImage* i = aiSprite.Get()) i->SetSprite(icon);
  if (eng::UiImage* i = aiSprite2.Get()) i->SetSprite(icon);
}

// ---- the results ----

void UIManager::OnGameOver() {
  // HidePause and not OutClosePanel: the game is over, so no return of shooting is queued.
  HidePause();
  ShowInGameHud(false);
  Open(gameOverPanel, anim2);
  AiOff();
}

void UIManager::OnReStartGame() {
  EndSceneTrial();
  Click();
  // The new game starts at normal speed, whatever time scale the ended one left behind.
  world().clock().timeScale = 1.0f;
  SetActive(gameOverPanel, false);
  if (GameManager* gm = GameManager::instance) gm->ResetLevel(true, false);
  ShowInGameHud(true);
  AdFunctionScript* ads = AdFunctionScript::Instance;
  if (Prefs::GetInt(keys::iospj) == 1 && ads) ads->ShowFullScreenVideoAd();
}

// ---- admin ----

void UIManager::AdminMode() {
  // Stored on every press, before the checks, whether the panel is then shown or hidden.
  Prefs::SetInt(keys::gold, kAdminGold);
  GameManager* gm = GameManager::instance;
  if (!gm || gm->startwater) return;
  const eng::ObjectRef& panel = gm->levelMode ? adminPanelObj2 : adminPanelObj;
  // The same button opens and closes; hiding the panel also switches the AI off.
  const bool show = !Shown(panel);
  SetActive(panel, show);
  if (!show) AiOff();
  SetText(adminopenText, show ? "关闭调试" : "打开调试");
  ClosePause();
}

void UIManager::OpenAdminPanel() {
  Click();
  if (GameManager* gm = GameManager::instance) gm->canShoot = false;
  // Here the animator sits on the panel's own object, so this one handle serves for showing,
  // hiding and the open state.
  if (eng::UiAnimator* a = adminAnim.Get()) {
    a->gameObject().SetActive(true);
    a->SetTrigger("open");
  }
}

void UIManager::CloseAdminPanel() {
  Click();
  if (eng::UiAnimator* a = adminAnim.Get()) a->gameObject().SetActive(false);
  GiveBackShootingSoon();
}

void UIManager::AdminTestRevive() {
  GameManager* gm = GameManager::instance;
  // Tested before the panel is closed: a refused press leaves it open and makes no click.
  if (!gm || !EndlessPlayGoesOn(*gm)) return;
  CloseAdminPanel();
  gm->TestCard(1);
}

void UIManager::AdminTestRescue() {
  GameManager* gm = GameManager::instance;
  if (!gm || !EndlessPlayGoesOn(*gm)) return;
  CloseAdminPanel();
  gm->TestCard(2);
}

void UIManager::AdminEndGame() {
  GameManager* gm = GameManager::instance;
  if (!gm || !EndlessPlayGoesOn(*gm)) return;
  CloseAdminPanel();
  // Set after CloseAdminPanel has queued the return of shooting; while ov stays set, that callback
  // finds the game ended and does nothing.
  gm->ov = true;
  gm->RealOver();
}

void UIManager::AdminAddProps() {
  Click();
  // Adds to the stored counts, so 3 becomes 13. The stock grows even without a PropManager; only
  // the refresh of its text is skipped.
  for (IntKey key : {keys::bomb, keys::wan, keys::card248}) Prefs::Add(key, 10);
  if (GameManager* gm = GameManager::instance) {
    if (PropManager* props = gm->propManager.Get()) props->ReflashText();
  }
}

void UIManager::AdminToggleFps() {
  Click();
  GameManager* gm = GameManager::instance;
  FPSDisplay* meter = gm ? gm->fPS.Get() : nullptr;
  // The meter goes on measuring for the quality check; only its line is hidden.
  eng::Text* line = meter ? meter->label.Get() : nullptr;
  if (!line) return;
  // The line's own enabled state is the switch, with no second flag to keep in step; the label
  // below is written from the new state.
  line->SetEnabled(!line->enabled());
  if (eng::Text* label = adminFpsText.Get()) label->SetText(line->enabled() ? "帧率:开" : "帧率:关");
}

bool UIManager::EndlessPlayGoesOn(const GameManager& gm) {
  const PropManager* props = gm.propManager.Get();
  // Without a PropManager no offer can be open, so its absence doesn't block the admin's actions.
  const bool offerOpen = props && (props->over || props->fullovernow);
  return gm.inGame && !gm.levelMode && !gm.matchMode && !gm.oneSceneMode && PlayGoesOn(gm) && !offerOpen;
}

// ---- state ----

bool UIManager::pauseOpen() const { return Shown(pausePanel); }
bool UIManager::gameOverOpen() const { return Shown(gameOverPanel); }
bool UIManager::adminPanelOpen() const {
  const eng::UiAnimator* a = adminAnim.Get();
  return a && a->gameObject().activeInHierarchy();
}

void UIManager::OnSessionEnd(GameManager& gm) {
  // Nothing of the old game gives the launcher back or stays on the screen (its results, a pause panel);
  // the AI's labels tell the switch as it is now (the buttons that restart turn it off themselves).
  CancelInvoke(kGiveBackShooting);
  SetActive(gameOverPanel, false);
  HidePause();
  ShowAi(gm.autoShoot);
}

void UIManager::Report(const GameManager& /*gm*/, nlohmann::json& out) const {
  const ModeManager* mode = ModeManager::instance;
  // The giveBackShooting entry is true during the 0.1 s wait after a panel closes, which tells
  // that pause from a launcher that stays blocked.
  out = {{"panels",
          {{"pausePanel", pauseOpen()},
           {"gameOverPanel", gameOverOpen()},
           {"adminPanel", adminPanelOpen()},
           {"adminPanelObj", Shown(adminPanelObj)},
           {"adminPanelObj2", Shown(adminPanelObj2)},
           {"ingameUI", mode != nullptr && Shown(mode->ingameUI)}}},
         {"giveBackShooting", IsInvoking(kGiveBackShooting)}};
}

// ---- helpers ----

void UIManager::ShowInGameHud(bool on) {
  if (ModeManager* mode = ModeManager::instance) SetActive(mode->ingameUI, on);
}

void UIManager::Click() {
  if (AudioManager::instance) AudioManager::instance->OnClickBtn();
}

// Both restart buttons call this before ResetLevel. It acts only while tiyanNow is set, and a
// missing manager, object or component simply means there is nothing to end.
void UIManager::EndSceneTrial() {
  const GameManager* gm = GameManager::instance;
  eng::GameObject* o = gm ? gm->mapManager.Get() : nullptr;
  MapManager* map = o ? o->GetComponent<MapManager>() : nullptr;
  if (map && map->tiyanNow) map->Reset2();
}

}  // namespace game
