#include "game/props/PropManager.h"

#include "engine/input/Input.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/services/AdMediation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFormat.h"
#include "engine/ui/UiImage.h"
#include "game/app/AdFunctionScript.h"
#include "game/app/Device.h"
#include "game/core/GameManager.h"
#include "game/meta/Keys.h"
#include "game/meta/Prefs.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {

void SetActive(const eng::ObjectRef& object, bool on) {
  if (eng::GameObject* o = object.Get()) o->SetActive(on);
}

void SetText(const eng::Ref<eng::Text>& label, std::string text) {
  if (eng::Text* t = label.Get()) t->SetText(std::move(text));
}

void MoveYNow(const eng::ObjectRef& panel, float y) {
  eng::GameObject* o = panel.Get();
  if (!o) return;
  eng::tween::Kill(panel);
  glm::vec3 p = o->transform().localPosition();
  p.y = y;
  o->transform().SetLocalPosition(p);
}

}  // namespace

// ---- engine steps ----

void PropManager::Start() {
  const int screenClass = Device::instance ? Device::instance->deviceIndex : 1;
  devicePos = screenClass == 1 ? 1400.0f : screenClass == 2 ? 1600.0f : 1500.0f;
  if (eng::GameObject* panel = flyInPanel.Get()) panel->transform().SetLocalScale(screenClass == 2 ? 1.2f : 1.0f);
  currentFulladTime = fulladTime;
  MoveYNow(flyInPanel, devicePos);
  MoveYNow(cardPanel, devicePos);
  ReflashText();
}

void PropManager::Update() {
  GameManager* gm = GameManager::instance;
  if (gm && eng::Input::Of(world()).GetKeyDown(eng::Key::R) && TestKeyActs(*gm)) gm->TestCard(1);
  if (fullovernow || over) CountDownCard(time().deltaTime);
}

bool PropManager::TestKeyActs(const GameManager& gm) const {
  const bool endlessOrProjectile = !gm.levelMode && !gm.matchMode && !gm.oneSceneMode;
  const bool inPlay = gm.inGame && !gm.ov && !gm.overrrr && !gm.lockToSuccess;
  return endlessOrProjectile && inPlay && !over && !fullovernow && !reviveVideo_;
}

void PropManager::CountDownCard(float dt) {
  ft -= dt;
  fillt -= dt;
  if (fullovernow) {
    if (eng::UiImage* f = fillc.Get()) f->SetFillAmount(ft / 7.6f);
    if (eng::UiImage* f = btnFillc.Get()) f->SetFillAmount(fillt * 0.125f);
    return;
  }
  if (eng::UiImage* f = fillc.Get()) f->SetFillAmount(ft / kReviveSeconds);
  if (eng::UiImage* f = btnFillc.Get()) f->SetFillAmount(fillt / 7.0f);
  if (GameManager::instance) GameManager::instance->canShoot = false;
}

// ---- counters and per-game state ----

void PropManager::ReflashText() {
  auto show = [](const eng::Ref<eng::Text>& text, const eng::ObjectRef& mark, std::int32_t stock) {
    SetActive(mark, stock <= 0);
    SetText(text, stock <= 0 ? std::string() : eng::TextFormat::Format("x{0}", stock));
  };
  show(currentBombText, adiconBomb, Prefs::GetInt(keys::bomb));
  const std::int32_t wan = Prefs::GetInt(keys::wan);
  show(currentWanText, adiconWan, wan);
  show(currentWanText2, adiconWan2, wan);
  show(current248Text, adIcon248, Prefs::GetInt(keys::card248));
}

void PropManager::ResetAready() {
  // A new game has no card of the last one counting down, nor its video's reward to come.
  StopRoutine(flyOutCardAlive_);
  StopRoutine(netError_);
  reviveVideo_ = false;
  on2048 = over = flyinnow = onfullYime = false;
  valuePlayerIndex = 0;
  MoveYNow(flyInPanel, devicePos);
  MoveYNow(cardPanel, devicePos);
  SetActive(late2NoThkbtn, false);
  SetActive(thisTimeShowText, false);
  currentFulladTime = fulladTime;
}

// ---- the revive offer ----

void PropManager::TriggerLife() {
  OutSetNoShow();
  SetActive(t1, false);
  SetActive(t2, true);
  over = true;
  fillt = kReviveSeconds;
  SetActive(adimg, true);
  SetActive(adimg2, false);
  SetText(btnText, "复活");
  SetActive(thisTimeShowText, false);
  SlideCard(kCardShownY, 0.6f);
  SetActive(btn, true);
  StopRoutine(flyOutCardAlive_);
  flyOutCardAlive_ = StartRoutine(FlyOutCardAlive());
  if (eng::UiImage* icon = propIcon2.Get(); icon && propSprite.size() > 2) icon->SetSprite(propSprite[2]);
  SetText(achieveCountTextDown, "x1");
}

eng::Routine PropManager::FlyOutCardAlive() {
  over = true;
  ft = kReviveSeconds;
  co_await eng::WaitSeconds{kReviveSeconds};
  SlideCard(devicePos, 0.25f);
  co_await eng::WaitSeconds{0.25f};
  co_await eng::WaitSeconds{0.5f};
  SetActive(btn, false);
  over = false;
  EndGame();
}

void PropManager::OnClickDoubleGet() {
  if (flyinnow) return;  // the merge offer's button comes with the merge offers
  if (fullovernow) return;  // the rescue card comes with the rescue offer
  if (!over) return;
  StopRoutine(flyOutCardAlive_);
  PutCardAway();
  over = false;
  ft = kReviveSeconds;
  reviveVideo_ = true;
  if (AdFunctionScript* ads = AdFunctionScript::Instance) ads->ShowExpressRewardAd(kReviveVideo);
  StopRoutine(netError_);
  netError_ = StartRoutine(NetError());
  onfullYime = false;
}

void PropManager::OnClickGiveUp() {
  if (!over) return;
  StopRoutine(flyOutCardAlive_);
  PutCardAway();
  over = false;
  EndGame();
}

eng::Routine PropManager::NetError() {
  co_await eng::WaitSeconds{1.0f};
  const AdFunctionScript* ads = AdFunctionScript::Instance;
  if (!reviveVideo_) co_return;
  if (!ads || ads->neterror) {
    reviveVideo_ = false;
    EndGame();
    co_return;
  }
  // The video is on: a video closed before its reward pays nothing, and the card is gone, so the game ends
  // as when the card runs out, once the reward would have come (0.4 s after the close).
  while (ads && ads->network() && ads->network()->IsShowing()) {
    co_await eng::NextFrame{};
    ads = AdFunctionScript::Instance;
  }
  co_await eng::WaitSeconds{kRewardGrace};
  if (reviveVideo_) {
    reviveVideo_ = false;
    EndGame();
  }
}

void PropManager::AdBack888() {
  // Only the video of this game's offer revives: a reward arriving after a restart finds nothing to do.
  if (!reviveVideo_) return;
  reviveVideo_ = false;
  StopRoutine(netError_);
  if (GameManager::instance) GameManager::instance->Alive();
}

void PropManager::EndGame() {
  if (GameManager::instance) GameManager::instance->RealOver();
}

void PropManager::PutCardAway() {
  MoveYNow(cardPanel, devicePos);
  SetActive(btn, false);
}

void PropManager::SlideCard(float y, float seconds) {
  eng::GameObject* o = cardPanel.Get();
  if (!o) return;
  eng::tween::Kill(cardPanel);
  eng::tween::LocalMoveY(o->transform(), y, seconds).SetEase(y < devicePos ? eng::Ease::OutBack : eng::Ease::InSine);
}

// ---- closing operations ----

void PropManager::OutSetNoShow() {
  flyinnow = false;
  fullovernow = false;
  MoveYNow(flyInPanel, devicePos);
  MoveYNow(cardPanel, devicePos);
}

void PropManager::GameOverClosePoolPanel() {
  SetActive(upgradePoolPanel, false);
  SetActive(late2NoThkbtn, false);
  on2048 = false;
}

void PropManager::StopAllCon() {
  // The merge offer's sequence comes with the merge offers; until then nothing of it runs.
}

void PropManager::OnCloseAdCheckNoBug() {
  SetActive(btn, false);
  flyinnow = shownow = fullovernow = over = false;
  MoveYNow(flyInPanel, devicePos);
}

void PropManager::OutAdminAddThinks(int t) {
  auto reset = [this] {
    admindex = 0;
    leok = reok = false;
  };
  if (t == 1) {
    if (reok) return reset();  // the first control after the second: start again
    if (!leok && ++admindex >= adminFirstPresses) {
      leok = true;
      admindex = 0;
    }
    return;
  }
  if (!leok) return reset();  // the second control before the gesture is armed
  reok = true;
  if (++admindex >= adminSecondPresses) {
    Prefs::SetInt(keys::wan, 50);
    ReflashText();
    reset();
  }
}

// ---- session part ----

void PropManager::OnSessionEnd(GameManager& /*gm*/) {
  StopRoutine(flyOutCardAlive_);
  StopRoutine(netError_);
  reviveVideo_ = false;
  over = false;
  PutCardAway();
}

void PropManager::Report(const GameManager& /*gm*/, nlohmann::json& out) const {
  const eng::GameObject* card = cardPanel.Get();
  const eng::GameObject* button = btn.Get();
  nlohmann::json running = nlohmann::json::array();
  if (world().scheduler().IsRunning(flyOutCardAlive_)) running.push_back(kFlyOutCardAlive);
  if (world().scheduler().IsRunning(netError_)) running.push_back(kNetError);
  out = {{"over", over},
         {"fullovernow", fullovernow},
         {"flyinnow", flyinnow},
         {"on2048", on2048},
         {"onfullYime", onfullYime},
         {"ft", ft},
         {"fillt", fillt},
         {"cardY", card ? card->transform().localPosition().y : devicePos},
         {"cardShown", card != nullptr && card->transform().localPosition().y < devicePos},
         {"btnShown", button != nullptr && button->activeSelf()},
         {"reviveVideoPending", reviveVideo_},
         {"running", running}};
}

}  // namespace game
