// The prop manager's counters, per-game reset, per-frame step, closing operations, admin gesture and
// report (the offers are in PropManagerCards.cpp and PropManagerOffers.cpp).
#include "game/props/PropManager.h"

#include "engine/input/Input.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFormat.h"
#include "engine/ui/UiImage.h"
#include "game/app/Device.h"
#include "game/core/GameManager.h"
#include "game/meta/Prefs.h"
#include "game/props/ClearCard.h"
#include "game/props/OpeningSkills.h"
#include "game/props/PropLauncher.h"

#include <nlohmann/json.hpp>

namespace game {

// ---- small helpers ----

void PropManager::Show(const eng::ObjectRef& object, bool on) {
  if (eng::GameObject* o = object.Get()) o->SetActive(on);
}

bool PropManager::Shown(const eng::ObjectRef& object) {
  const eng::GameObject* o = object.Get();
  return o && o->activeSelf();
}

void PropManager::Write(const eng::Ref<eng::Text>& label, std::string text) {
  if (eng::Text* t = label.Get()) t->SetText(std::move(text));
}

void PropManager::MoveYNow(const eng::ObjectRef& panel, float y) {
  eng::GameObject* o = panel.Get();
  if (!o) return;
  // A slide still running would write its own height over this one on its next step, so it is
  // killed first. Only y changes; x and z keep their values.
  eng::tween::Kill(panel);
  glm::vec3 p = o->transform().localPosition();
  p.y = y;
  o->transform().SetLocalPosition(p);
}

bool PropManager::GameDecided(const GameManager& gm) { return gm.ov || gm.overrrr; }

// ---- engine steps ----

void PropManager::Start() {
  // Without a device the screen counts as class 1, which gives 1400. The height has to be set
  // before the panels are parked below, since both are moved to `devicePos`.
  const int screenClass = Device::instance ? Device::instance->deviceIndex : 1;
  devicePos = screenClass == 1 ? 1400.0f : screenClass == 2 ? 1600.0f : 1500.0f;
  if (eng::GameObject* panel = flyInPanel.Get()) panel->transform().SetLocalScale(screenClass == 2 ? 1.2f : 1.0f);
  currentFulladTime = fulladTime;
  MoveYNow(flyInPanel, devicePos);
  MoveYNow(cardPanel, devicePos);
  ReflashText();
}

// The countdowns of the cards and of the offer button run even without a controller; the test key
// and the ads' clock need one.
void PropManager::Update() {
  GameManager* gm = GameManager::instance;
  if (gm && eng::Input::Of(world()).GetKeyDown(eng::Key::R) && TestKeyActs(*gm)) gm->TestCard(1);
  const float dt = time().deltaTime;
  // The ads' clock runs on the game's (scaled) time, and only while a game is in play.
  if (gm && gm->inGame) CountDownAds(dt);
  if (fullovernow || over) CountDownCard(dt);
  // The fill falls from 1 to 0 over the 6 s, so 3 s left shows half. `fillt` is not clamped and
  // does not end the countdown itself: whatever closes the offer has to lower `shownow`.
  if (shownow) {
    fillt -= dt;
    if (eng::UiImage* f = btnFillc.Get()) f->SetFillAmount(fillt / kButtonSeconds);
  }
}

void PropManager::CountDownAds(float dt) {
  // While an ad is due the clock stands still. After 300 s of play it is refilled to 300 at once
  // and starts to fall again only when `onfullYime` is cleared, so the wait for the ad is not
  // counted towards the next one.
  if (onfullYime) return;
  currentFulladTime -= dt;
  if (currentFulladTime <= 0.0f) {
    onfullYime = true;
    currentFulladTime = fulladTime;
  }
}

// `reviveVideo_` is tested apart from `over`, because OnCloseAdCheckNoBug can clear `over` while
// the revive's reward is still awaited.
bool PropManager::TestKeyActs(const GameManager& gm) const {
  const bool endlessOrProjectile = !gm.levelMode && !gm.matchMode && !gm.oneSceneMode;
  const bool inPlay = gm.inGame && !gm.ov && !gm.overrrr && !gm.lockToSuccess;
  return endlessOrProjectile && inPlay && !over && !fullovernow && !reviveVideo_;
}

// ---- counters and per-game state ----

void PropManager::ReflashText() {
  // The counter and the video mark exclude each other: a stock of 3 shows "x3" without the mark, a
  // stock of 0 shows the mark and an empty label.
  auto show = [](const eng::Ref<eng::Text>& text, const eng::ObjectRef& mark, std::int32_t stock) {
    Show(mark, stock <= 0);
    Write(text, stock <= 0 ? std::string() : eng::TextFormat::Format("x{0}", stock));
  };
  show(currentBombText, adiconBomb, Prefs::GetInt(keys::bomb));
  // One stock feeds two buttons, the one in the prop column and the one of level mode, so both are
  // written together.
  const std::int32_t wan = Prefs::GetInt(keys::wan);
  show(currentWanText, adiconWan, wan);
  show(currentWanText2, adiconWan2, wan);
  show(current248Text, adIcon248, Prefs::GetInt(keys::card248));
}

void PropManager::ResetAready() {
  // A new game has no offer of the last one counting down, nor a video's reward to come.
  StopOfferSequences();
  // `fullovernow` and `shownow` are not part of this reset; OnSessionEnd clears them.
  get20488 = get40966 = on2048 = over = flyinnow = false;
  // These go back here and not in OnSessionEnd, so the once-a-game offers and the free gift become
  // available again only when this reset runs.
  aready128 = aready256 = false;
  freeGive = 0;
  valuePlayerIndex = 0;
  currentLevel = 0;
  onfullYime = false;
  MoveYNow(flyInPanel, devicePos);
  MoveYNow(cardPanel, devicePos);
  Show(late2NoThkbtn, false);
  Show(thisTimeShowText, false);
  // Each reset gives the full interval again, however much of it the last game had used or whether
  // an ad was due.
  currentFulladTime = fulladTime;
  // Level mode has its own universal-cube button (the start of a level shows it), the other modes the column.
  if (const GameManager* gm = GameManager::instance) {
    Show(propButtons, !gm->levelMode);
    if (!gm->levelMode) Show(gm->levelWanBtn, false);
  }
  ReflashText();
}

// ResetAready and OnSessionEnd both rely on this to silence the old game, so a new sequence or
// delayed call must be stopped here too. It moves no panel and leaves the offer flags to the
// callers.
void PropManager::StopOfferSequences() {
  StopRoutine(flyOut_);
  StopRoutine(flyOutCard_);
  StopRoutine(flyOutCardAlive_);
  StopRoutine(netError_);
  CancelInvoke(kShowBtn);
  CancelInvoke(kTeachWan);
  // With these down, a reward that arrives later can be told from one this game asked for. The -1
  // means no kind is stored and `c` applies.
  reviveVideo_ = rescueVideo_ = false;
  rewardKind_ = -1;
}

// Asks the scheduler, not `flyinnow`, so the answer follows the sequence itself even if the flag
// was changed elsewhere.
bool PropManager::flyingOut() const { return world().scheduler().IsRunning(flyOut_); }

bool PropManager::cardCountingDown() const {
  return world().scheduler().IsRunning(flyOutCard_) || world().scheduler().IsRunning(flyOutCardAlive_);
}

// ---- panels ----

void PropManager::PutCardAway() {
  MoveYNow(cardPanel, devicePos);
  // Both panels use this one button, so it disappears from whichever of them holds it.
  Show(btn, false);
}

void PropManager::PutFlyInAway() {
  MoveYNow(flyInPanel, devicePos);
  Show(btn, false);
}

// The target height picks the easing: anything below `devicePos`, such as 310, is a slide into
// view and overshoots a little, while `devicePos` itself is the way out and speeds up smoothly.
// The old slide is killed first, so two of them never pull at the same panel. SlideFlyIn works the
// same way.
void PropManager::SlideCard(float y, float seconds) {
  eng::GameObject* o = cardPanel.Get();
  if (!o) return;
  eng::tween::Kill(cardPanel);
  eng::tween::LocalMoveY(o->transform(), y, seconds).SetEase(y < devicePos ? eng::Ease::OutBack : eng::Ease::InSine);
}

void PropManager::SlideFlyIn(float y, float seconds) {
  eng::GameObject* o = flyInPanel.Get();
  if (!o) return;
  eng::tween::Kill(flyInPanel);
  eng::tween::LocalMoveY(o->transform(), y, seconds).SetEase(y < devicePos ? eng::Ease::OutBack : eng::Ease::InSine);
}

void PropManager::DockOffer(const eng::ObjectRef& slot) {
  eng::GameObject* action = offerAction.Get();
  eng::GameObject* place = slot.Get();
  // Both ends must exist before anything moves; otherwise the action stays with its present panel.
  if (!action || !place) return;
  action->transform().SetParent(&place->transform(), false);
  // Zeroed after the change of parent, because a local position is measured from the new slot.
  action->transform().SetLocalPosition(glm::vec3(0.0f));
}

// ---- closing operations ----

void PropManager::OutSetNoShow() {
  // The revive card's own sequence, `flyOutCardAlive_`, is left out on purpose of this call: it is
  // the revive offer that is opening.
  StopRoutine(flyOutCard_);
  StopRoutine(flyOut_);
  flyinnow = false;
  shownow = false;
  // Has to come before `fullovernow` is cleared, as that flag tells whether a rescue card was open
  // and its turn should be given back.
  if (fullovernow && GameManager::instance) GameManager::instance->thisFullTurnOver = false;
  fullovernow = false;
  MoveYNow(flyInPanel, devicePos);
  MoveYNow(cardPanel, devicePos);
}

void PropManager::GameOverClosePoolPanel() {
  Show(upgradePoolPanel, false);
  // A ShowBtn call still pending would bring the decline button back after the panel has closed,
  // so it is cancelled before the button is hidden.
  CancelInvoke(kShowBtn);
  Show(late2NoThkbtn, false);
  on2048 = false;
}

void PropManager::StopAllCon() {
  // Returns early so that a card offer keeps its button: hiding `btn` is right only when the merge
  // offer is the one using it.
  if (!flyingOut()) return;
  StopRoutine(flyOut_);
  if (eng::GameObject* panel = flyInPanel.Get()) panel->transform().SetLocalPosition({0.0f, devicePos, 0.0f});
  Show(btn, false);
}

void PropManager::OnCloseAdCheckNoBug() {
  StopRoutine(flyOut_);
  flyinnow = shownow = noad = false;
  // A card that opened while the ad played is still counting down: it stays open and pressable.
  if (!world().scheduler().IsRunning(flyOutCard_)) fullovernow = false;
  if (!world().scheduler().IsRunning(flyOutCardAlive_)) over = false;
  // The button goes only when neither card is left. If the rescue countdown still runs,
  // `fullovernow` stays true and the button stays with that card. The card panel itself is not
  // moved here.
  if (!fullovernow && !over) Show(btn, false);
  MoveYNow(flyInPanel, devicePos);
}

// `admindex` serves both halves of the gesture. With the defaults, five presses of the first
// control arm it and zero the count, and five of the second then fill the stock. Going back to the
// first after a press of the second clears everything, and that press is not counted.
void PropManager::OutAdminAddThinks(int t) {
  auto reset = [this] {
    admindex = 0;
    leok = reok = false;
  };
  if (t == 1) {
    if (reok) return reset();  // the first control after the second: start again
    // Once armed, the left side stops the test before the increment, so extra presses of the first
    // control do not add to the second half.
    if (!leok && ++admindex >= adminFirstPresses) {
      leok = true;
      admindex = 0;
    }
    return;
  }
  if (!leok) return reset();  // the second control before the gesture is armed
  reok = true;
  if (++admindex >= adminSecondPresses) {
    // Sets the stock instead of adding to it: 3 becomes 50, and so does 70.
    Prefs::SetInt(keys::wan, 50);
    ReflashText();
    reset();
  }
}

// ---- session part ----

void PropManager::OnSessionEnd(GameManager& gm) {
  StopOfferSequences();
  // Read before the next line clears the flag, for the same reason as in OutSetNoShow.
  if (fullovernow) gm.thisFullTurnOver = false;
  over = fullovernow = flyinnow = shownow = false;
  GameOverClosePoolPanel();
  PutCardAway();
  PutFlyInAway();
}

nlohmann::json PropManager::ButtonsReport(const GameManager& gm) const {
  // What each prop button shows: whether it is on the screen, its counter and whether the video mark stands
  // for an empty stock.
  auto button = [](const eng::ObjectRef& tile, const eng::Ref<eng::Text>& count, const eng::ObjectRef& mark) {
    // The tile is tested through its parents, so a button in a hidden column counts as not shown.
    // The mark is read by its own switch only and can be true on a tile that is out of sight.
    const eng::GameObject* o = tile.Get();
    const eng::Text* t = count.Get();
    return nlohmann::json{{"shown", o != nullptr && o->activeInHierarchy()},
                          {"count", t ? t->text : std::string()},
                          {"videoMark", Shown(mark)}};
  };
  return {{"bombBtn", button(bombTrans, currentBombText, adiconBomb)},
          {"wanBtn", button(wanTrans, currentWanText, adiconWan)},
          {"card248Btn", button(card248Trans, current248Text, adIcon248)},
          {"levelWanBtn", button(gm.levelWanBtn, currentWanText2, adiconWan2)}};
}

void PropManager::Report(const GameManager& gm, nlohmann::json& out) const {
  // A missing panel is reported at `devicePos` and as not shown, the same as one at rest.
  const eng::GameObject* card = cardPanel.Get();
  const eng::GameObject* fly = flyInPanel.Get();
  nlohmann::json running = nlohmann::json::array();
  const eng::Scheduler& s = world().scheduler();
  // The list is built from the handles and pending calls, not from the offer flags, so a flag that
  // disagrees with its sequence can be seen in the report.
  if (s.IsRunning(flyOut_)) running.push_back(kFlyOut);
  if (s.IsRunning(flyOutCard_)) running.push_back(kFlyOutCard);
  if (s.IsRunning(flyOutCardAlive_)) running.push_back(kFlyOutCardAlive);
  if (s.IsRunning(netError_)) running.push_back(kNetError);
  if (IsInvoking(kShowBtn)) running.push_back(kShowBtn);
  if (IsInvoking(kTeachWan)) running.push_back(kTeachWan);
  // This replaces the whole object, so the parts of the other components have to be added after
  // it. A panel counts as shown as soon as it is below its resting height, also in the middle of a
  // slide.
  out = {{"over", over},
         {"fullovernow", fullovernow},
         {"flyinnow", flyinnow},
         {"shownow", shownow},
         {"on2048", on2048},
         {"onfullYime", onfullYime},
         {"noad", noad},
         {"ck", ck},
         {"aready128", aready128},
         {"aready256", aready256},
         {"freeGive", freeGive},
         {"freeGiveCount", freeGiveCount},
         {"c", c},
         {"sizeee", sizeee},
         {"valuePlayerIndex", valuePlayerIndex},
         {"currentLevel", currentLevel},
         {"get20488", get20488},
         {"get40966", get40966},
         {"currentFulladTime", currentFulladTime},
         {"fulladTime", fulladTime},
         {"ft", ft},
         {"fillt", fillt},
         {"admindex", admindex},
         {"leok", leok},
         {"reok", reok},
         {"stocks", {{"bomb", Prefs::GetInt(keys::bomb)},
                     {"wan", Prefs::GetInt(keys::wan)},
                     {"card248", Prefs::GetInt(keys::card248)},
                     {"usedao", Prefs::GetInt(keys::usedao)}}},
         {"cardY", card ? card->transform().localPosition().y : devicePos},
         {"cardShown", card != nullptr && card->transform().localPosition().y < devicePos},
         {"flyInY", fly ? fly->transform().localPosition().y : devicePos},
         {"flyInShown", fly != nullptr && fly->transform().localPosition().y < devicePos},
         {"poolPanelShown", Shown(upgradePoolPanel)},
         {"declineShown", Shown(late2NoThkbtn)},
         {"btnShown", Shown(btn)},
         {"adNoteShown", Shown(thisTimeShowText)},
         {"reviveVideoPending", reviveVideo_},
         {"rescueVideoPending", rescueVideo_},
         {"running", running},
         {"buttons", ButtonsReport(gm)}};
  // The launcher's props, the clear card and the opening skills, each in its own part of the section.
  if (const PropLauncher* l = gm.propLauncher.Get()) l->Report(gm, out["launcher"]);
  // The key is created only when the component exists, so a missing section means there is no such
  // part, not an empty one.
  if (const ClearCard* cc = gm.clearCard.Get()) cc->Report(gm, out["clearCard"]);
  if (const OpeningSkills* sk = gm.openingSkills.Get()) sk->Report(gm, out["skills"]);
}

}  // namespace game
