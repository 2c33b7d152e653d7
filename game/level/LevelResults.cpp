/*
 * Runs what follows a won or lost level: the waits, the panels, the payments and the start of the
 * next level. The sequences are routines that talk to the per-frame ModeStep through flags on
 * GameManager: jumpnum starts the count-up once, and dealBtnGold keeps the multiplier running
 * until it is taken. successUnpaid_ makes sure a win is paid once, whether by its own sequence or
 * by the end of the session. Moves to another level end in StartStoredLevel, which expects the
 * level number in Prefs to be set already.
 */
#include "game/level/LevelResults.h"

#include "engine/input/Input.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimator.h"
#include "game/app/AdFunctionScript.h"
#include "game/app/AudioManager.h"
#include "game/app/EffectManager.h"
#include "game/app/EffectManagerFly.h"
#include "game/app/ModeManager.h"
#include "game/core/GameManager.h"
#include "game/level/LevelData.h"
#include "game/app/RotateSelectGet.h"
#include "game/meta/Keys.h"
#include "game/meta/Prefs.h"

#include <fmt/format.h>

namespace game {

namespace {

void SetActive(const eng::ObjectRef& o, bool on) {
  if (eng::GameObject* g = o.Get()) g->SetActive(on);
}

bool Active(const eng::ObjectRef& o) {
  const eng::GameObject* g = o.Get();
  return g && g->activeSelf();
}

void SetText(const eng::Ref<eng::Text>& t, std::string text) {
  if (eng::Text* label = t.Get()) label->SetText(std::move(text));
}

// Shows a panel and plays "open" on its first child, as every result panel opens.
void OpenPanel(const eng::ObjectRef& panel) {
  // Does nothing without a panel; a panel without children, or whose first child has no animator,
  // is still shown, just without the animation.
  eng::GameObject* p = panel.Get();
  if (!p) return;
  p->SetActive(true);
  const auto& children = p->transform().children();
  if (children.empty()) return;
  if (auto* anim = children.front()->gameObject().GetComponent<eng::UiAnimator>()) anim->SetTrigger("open");
}

void Click() {
  if (AudioManager::instance) AudioManager::instance->OnClickBtn();
}

int LevelCount(const GameManager& gm) { return gm.levelData ? static_cast<int>(gm.levelData->levelData.size()) : 0; }

}  // namespace

// ---- won ----

void LevelResults::OnLevelSuccess() { StartRoutine(OnLevelSuccessRoutine()); }

// The win is marked before the wait, so a second call returns at once and a failure about to show
// sees it and gives up. The manager is looked up again after the wait, since it may have gone
// meanwhile.
eng::Routine LevelResults::OnLevelSuccessRoutine() {
  GameManager* gm = GameManager::instance;
  if (!gm || gm->levelsuccess) co_return;
  SetActive(gm->levelEndObj, false);
  SetActive(gm->getBtn, true);
  SetActive(gm->levelSuccessOtherbtn, false);
  gm->levelsuccess = true;
  gm->autoShoot = false;
  successUnpaid_ = true;
  co_await eng::WaitRealSeconds{1.7f};
  gm = GameManager::instance;
  if (!gm) co_return;
  SetActive(gm->aimLine, false);
  // Has to come before jumpnum is set: it fills in stepgold and passlevel, which the count-up
  // reads.
  PaySuccess(*gm);
  SetText(gm->levelStepGoldText, "0");
  SetText(gm->levelGoldText, "0");
  SetText(gm->levelAllGoldText, "0");
  // Picked up by the next ModeStep, which starts the count-up.
  gm->jumpnum = true;
  OpenPanel(gm->levelSuccessPanel);
}

// The flag is cleared first, so whichever caller comes second pays nothing. With 7 steps left the
// win brings 150 + 7 * 20 = 290 gold; a negative step count pays as 0.
void LevelResults::PaySuccess(GameManager& gm) {
  if (!successUnpaid_) return;
  successUnpaid_ = false;
  gm.passlevel = kPassGold;
  gm.stepgold = std::max(gm.stepCount, 0) * kGoldPerStep;
  Prefs::Add(keys::gold, gm.passlevel + gm.stepgold);
  const int mlevel = Prefs::GetInt(keys::mlevel);
  const int next = NextLevelNumber(mlevel, LevelCount(gm));
  // On the last level the number stays as it is and nothing is written. The inner condition can
  // hold only on the move from level 3 to 4, and an iospj that is already set is left alone.
  if (next != mlevel) {
    Prefs::SetInt(keys::mlevel, next);
    if (next == 4 && Prefs::GetInt(keys::iospj) == 0) Prefs::SetInt(keys::iospj, 1);
  }
}

// In a table of 30, 29 gives 30 and 30 stays 30. With no table the count is 0 and the number does
// not move.
int LevelResults::NextLevelNumber(int mlevel, int count) { return mlevel < count ? mlevel + 1 : mlevel; }

void LevelResults::JumpNumber() { StartRoutine(JumpNumberRoutine()); }

// The two lines run one after the other, each awaited to its end. Only then does dealBtnGold let
// ModeStep swing the needle, and the plain button follows 1.2 s later.
eng::Routine LevelResults::JumpNumberRoutine() {
  GameManager* gm = GameManager::instance;
  if (!gm) co_return;
  // Both lines count up in twenties and end on their amounts, so the total is what was paid.
  const int stepgold = gm->stepgold;
  const int passlevel = gm->passlevel;
  co_await CountUp(gm->levelStepGoldText, stepgold);
  co_await CountUp(gm->levelGoldText, passlevel);
  gm->btnGolds = stepgold + passlevel;
  SetText(gm->levelAllGoldText, fmt::format("x{0}", gm->btnGolds));
  RefreshGold(*gm);
  gm->dealBtnGold = true;
  co_await eng::WaitSeconds{1.2f};
  SetActive(gm->levelSuccessOtherbtn, true);
}

eng::Routine LevelResults::CountUp(eng::Ref<eng::Text> line, int amount) {
  // The wait shrinks as the amount grows: 140 shows x0, x20 up to x120 at 1/140 s each, then x140.
  // An amount of 0 would divide by zero, so it gets a fixed short wait, skips the loop and shows
  // x0.
  const float wait = amount > 0 ? 1.0f / static_cast<float>(amount) : 0.001f;
  for (int shown = 0; shown < amount; shown += kGoldPerStep) {
    SetText(line, fmt::format("x{0}", shown));
    co_await eng::WaitSeconds{wait};
  }
  SetText(line, fmt::format("x{0}", amount));
  co_await eng::WaitSeconds{wait};
}

// Recomputes giveg from the needle's present angle on each call, so the last call before the
// choice decides the amount: 290 gold at 10 degrees is 290 * 2 = 580.
void LevelResults::DealBtnShowGolds(int finalGold) {
  GameManager* gm = GameManager::instance;
  RotateSelectGet* needle = gm ? gm->selectGet.Get() : nullptr;
  if (!gm || !needle) return;
  needle->startnow = true;
  gm->giveg = finalGold * DealHowMuchTimes(needle->transform().eulerAngles().z);
  SetText(gm->btnsSHowText, fmt::format("额外+{0}", gm->giveg));
}

// Reads the angle in degrees, with the best zone around 0, where it wraps. Above 300 the needle is
// on the far side of the wrap, so the limits rise towards 360: 355 gives 3 and 358 gives 4. On the
// near side they fall towards 0: 10 gives 2 and 2 gives 4. Everything from 14.3 to 300 gives 1.
int LevelResults::DealHowMuchTimes(float z) {
  if (z > 300.0f) {
    if (z >= 357.1f) return 4;
    if (z >= 351.2f) return 3;
    if (z >= 345.6f) return 2;
    return 1;
  }
  if (z >= 14.3f) return 1;
  if (z >= 8.9f) return 2;
  if (z >= 2.9f) return 3;
  return 4;
}

void LevelResults::OnSelectGetGold() {
  GameManager* gm = GameManager::instance;
  // Once taken, the needle's gold is fixed; a second press changes nothing.
  if (!gm || choosing_ || !gm->dealBtnGold) return;
  choosing_ = true;
  // Stops ModeStep from calling DealBtnShowGolds, which would set the needle going again and
  // overwrite giveg.
  gm->dealBtnGold = false;
  if (RotateSelectGet* needle = gm->selectGet.Get()) needle->startnow = false;
  gm->lockToSuccess = false;
  Click();
  StartRoutine(DoNext());
}

// Announces the multiplier, waits 2.5 s of real time for it to be read, then asks for the video
// and moves on. The extra gold is not added here but in AdBackAddGold, from the giveg left on the
// manager.
eng::Routine LevelResults::DoNext() {
  GameManager* gm = GameManager::instance;
  if (!gm) co_return;
  SetActive(gm->levelEndObj, true);
  SetActive(gm->getBtn, false);
  const RotateSelectGet* needle = gm->selectGet.Get();
  const int times = DealHowMuchTimes(needle ? needle->transform().eulerAngles().z : 0.0f);
  SetText(gm->levelEndText, fmt::format("额外获得x{0}倍金币,共{1}枚.", times, gm->giveg));
  if (eng::GameObject* anim = gm->aa.Get()) {
    if (auto* a = anim->GetComponent<eng::UiAnimator>()) a->SetTrigger("open");
  }
  co_await eng::WaitRealSeconds{2.5f};
  gm = GameManager::instance;
  if (!gm) co_return;
  if (AdFunctionScript::Instance) AdFunctionScript::Instance->ShowExpressRewardAd(kVideoGold);
  SetActive(gm->levelSuccessPanel, false);
  StartStoredLevel(*gm);
}

// The session part's entry: it hands over to the overload below, which finds the manager itself,
// and returns true whatever that one did.
bool LevelResults::AdBackAddGold(GameManager& /*gm*/) {
  AdBackAddGold();
  return true;
}

void LevelResults::AdBackAddGold() {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  // Ten coins fly from the multiplier's button into the gold counter.
  const eng::GameObject* from = gm->flygs.Get();
  const eng::GameObject* to = gm->flygt.Get();
  eng::GameObject* parent = gm->flygp.Get();
  // The coins are only for show: when one of the three objects is gone they are left out, and the
  // gold below is still added.
  if (from && to && parent) {
    EffectManagerFly::Instance(world()).ShowAwardEffectGold({}, from->transform().position(), to->transform().position(),
                                                           parent->transform(), "Fly/flygold", -1, kFlyingCoins);
  }
  Prefs::Add(keys::gold, gm->giveg);
  RefreshGold(*gm);
}

void LevelResults::Level_NextLevel() {
  GameManager* gm = GameManager::instance;
  // Hiding the panel makes a second press fail this test, so the level is not started twice.
  if (!gm || !Active(gm->levelSuccessPanel)) return;
  gm->lockToSuccess = false;
  Click();
  SetActive(gm->levelSuccessPanel, false);
  StartStoredLevel(*gm);
  if (AdFunctionScript::Instance) AdFunctionScript::Instance->ShowFullScreenVideoAd();
}

// ---- lost ----

void LevelResults::RealFailedShow() { StartRoutine(RealFailedShowRoutine()); }

// Waits first and judges afterwards, because the level may be won, or already marked as failed,
// during the 1.2 s.
eng::Routine LevelResults::RealFailedShowRoutine() {
  co_await eng::WaitRealSeconds{1.2f};
  GameManager* gm = GameManager::instance;
  // A level whose targets are all met is won, even while a tip still holds the success back.
  if (!gm || gm->levelfailed || gm->levelsuccess || gm->su) co_return;
  gm->levelfailed = true;
  OnLevelFailed();
}

void LevelResults::OnLevelFailed() {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  if (AudioManager::instance) AudioManager::instance->OnGameOver();
  SetActive(gm->aimLine, false);
  // Freezes waits on game time while the offer is open. Each way out has to set the scale back to
  // 1: the two step offers do it themselves, the other ways through CloseAll or Level_TryAgain.
  world().clock().timeScale = 0.0f;
  OpenPanel(gm->levelFailedPanel);
}

// Only asks for the video; the steps come with More5StepsAdBack.
void LevelResults::Level_More5Steps() {
  GameManager* gm = GameManager::instance;
  if (!gm || !Active(gm->levelFailedPanel)) return;
  if (AdFunctionScript::Instance) AdFunctionScript::Instance->ShowExpressRewardAd(kVideoSteps);
}

bool LevelResults::More5StepsAdBack(GameManager& /*gm*/) {
  More5StepsAdBack();
  return true;
}

void LevelResults::More5StepsAdBack() {
  GameManager* gm = GameManager::instance;
  // The steps are for the offer that is open; a reward arriving after the level moved on gives nothing.
  if (!gm || !gm->levelfailed || !Active(gm->levelFailedPanel)) return;
  world().clock().timeScale = 1.0f;
  Click();
  GiveSteps(*gm, kStepsForVideo);
}

void LevelResults::Level_More5StepsGold() {
  GameManager* gm = GameManager::instance;
  // Exactly 1200 gold is enough. The price is taken from gold and added to usegold, which so sums
  // up what was spent.
  if (!gm || !Active(gm->levelFailedPanel) || Prefs::GetInt(keys::gold) < kStepsPrice) return;
  Click();
  Prefs::Add(keys::gold, -kStepsPrice);
  Prefs::Add(keys::usegold, kStepsPrice);
  RefreshGold(*gm);
  world().clock().timeScale = 1.0f;
  GiveSteps(*gm, kStepsForGold);
}

// Replaces the step count rather than adding to it. Clearing levelfailed lets a later failure show
// its panel again, and also makes a repeated video reward fail its check. The callers restore the
// time scale beforehand.
void LevelResults::GiveSteps(GameManager& gm, int steps) {
  SetActive(gm.levelFailedPanel, false);
  gm.stepCount = steps;
  gm.lockToSuccess = false;
  gm.levelfailed = false;
  gm.ShowStepCount();
  gm.LoadRandomBox(false);
}

// Swaps the offer for the final panel and leaves the time scale at 0, so the game stays frozen
// until a new level starts.
void LevelResults::OnCloseLewvFailed() {
  GameManager* gm = GameManager::instance;
  if (!gm || !Active(gm->levelFailedPanel)) return;
  Click();
  SetActive(gm->levelFailedPanel, false);
  SetActive(gm->aimLine, false);
  OpenPanel(gm->levelFailedPanelReal);
  if (AudioManager::instance) AudioManager::instance->OnGameOver();
}

// The stored level number is untouched, so the same level starts again.
void LevelResults::Level_TryAgain() {
  GameManager* gm = GameManager::instance;
  if (!gm || !Active(gm->levelFailedPanelReal)) return;
  world().clock().timeScale = 1.0f;
  gm->lockToSuccess = false;
  Click();
  SetActive(gm->levelFailedPanelReal, false);
  if (AdFunctionScript::Instance) AdFunctionScript::Instance->ShowFullScreenVideoAd();
  StartStoredLevel(*gm);
}

// ---- moving between levels ----

int LevelResults::JumpedLevelNumber(int mlevel, int count, bool left) {
  // Wraps at both ends, unlike NextLevelNumber: in a table of 30, left from 1 gives 30 and right
  // from 30 gives 1.
  if (left) return mlevel <= 1 ? count : mlevel - 1;
  return mlevel >= count ? 1 : mlevel + 1;
}

void LevelResults::AdminJumpLevel(bool left) {
  GameManager* gm = GameManager::instance;
  const int count = gm ? LevelCount(*gm) : 0;
  if (!gm || count == 0) return;
  if (ModeManager::instance) ModeManager::instance->HapTic(1);
  Click();
  // Whatever waits of this level (a success not yet paid, a failure about to show) is dropped with it.
  successUnpaid_ = false;
  // Stored after successUnpaid_ is cleared and before the start: a win still unpaid at the
  // session's end would be paid and would push this new number one further.
  Prefs::SetInt(keys::mlevel, JumpedLevelNumber(Prefs::GetInt(keys::mlevel), count, left));
  StartStoredLevel(*gm);
}

// The order matters: panels and flags are reset first, then the pending shots and box loading are
// stopped, so that nothing fires into the cleared board, and StartInit runs last on an emptied
// scene.
void LevelResults::StartStoredLevel(GameManager& gm) {
  CloseAll(gm);
  gm.StopRoutine(gm.volleyRoutine);
  gm.CancelInvoke(GameManager::kLinkLoadRandomBox);
  // The board at once; this ends the session's work (ours too: what still waits stops here).
  gm.ClearSceneWhenBackToMenu();
  if (eng::GameObject* holder = gm.firePoint2.Get()) {
    // A copy, so the loop does not walk the holder's own list while its children are being
    // destroyed.
    const std::vector<eng::Transform*> children = holder->transform().children();
    for (eng::Transform* c : children) world().Destroy(c->gameObject());
  }
  if (EffectManager::instance) EffectManager::instance->RandomOneColor(Prefs::GetInt(keys::currentMap));
  gm.StartInit();
}

void LevelResults::CloseAll(GameManager& gm) {
  SetActive(gm.levelSuccessPanel, false);
  SetActive(gm.levelFailedPanel, false);
  SetActive(gm.levelFailedPanelReal, false);
  SetActive(gm.levelEndObj, false);
  if (RotateSelectGet* needle = gm.selectGet.Get()) needle->startnow = false;
  // Has to go along with the needle's stop, or the next ModeStep would start it swinging again.
  gm.dealBtnGold = false;
  gm.jumpnum = false;
  choosing_ = false;
  world().clock().timeScale = 1.0f;
}

// Both labels are written from the stored amount, so call this after each change to the gold.
void LevelResults::RefreshGold(GameManager& gm) {
  const std::string gold = std::to_string(Prefs::GetInt(keys::gold));
  SetText(gm.goldText, gold);
  SetText(gm.goldTextInLevel, gold);
}

// ---- session part ----

void LevelResults::ModeStep(GameManager& gm) {
  if (!gm.levelMode) return;
  // Cleared before the routine starts, so that the count-up runs once and not anew each frame.
  if (gm.jumpnum) {
    gm.jumpnum = false;
    JumpNumber();
  }
  // Runs each frame until the choice is made. If A and D go down in the same frame, A wins.
  if (gm.dealBtnGold) DealBtnShowGolds(gm.btnGolds);
  const eng::Input& in = eng::Input::Of(world());
  if (in.GetKeyDown(eng::Key::A)) AdminJumpLevel(true);
  else if (in.GetKeyDown(eng::Key::D)) AdminJumpLevel(false);
}

// The payment comes before the routines are stopped, as the one waiting to pay is among them; a
// win already paid is skipped.
void LevelResults::OnSessionEnd(GameManager& gm) {
  // A win is paid even when the player leaves before its panel: the gold and the next level are theirs.
  PaySuccess(gm);
  StopAllRoutines();
  CancelInvoke();
  const bool panelOpen = gm.levelMode && (Active(gm.levelSuccessPanel) || Active(gm.levelFailedPanel) ||
                                          Active(gm.levelFailedPanelReal));
  // CloseAll also resets the time scale, so it runs only when a panel is open or the level has
  // failed. The flags below are cleared in either case.
  if (panelOpen || gm.levelfailed) CloseAll(gm);
  gm.jumpnum = false;
  gm.dealBtnGold = false;
  choosing_ = false;
}

}  // namespace game
