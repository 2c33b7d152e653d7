// The shown scene's states on MapManager's screen (built, building, locked), unlocking it, the daily +10 %
// boosts of its unlock and its building with their videos, and the trials.
#include "game/meta/MapManager.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFormat.h"
#include "engine/ui/UiAnimator.h"
#include "engine/ui/UiImage.h"
#include "game/meta/Keys.h"
#include "game/meta/MapUnlock.h"
#include "game/meta/MetaServices.h"
#include "game/meta/NetworkTime.h"
#include "game/meta/Prefs.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

constexpr const char* kOwned = "已获得";
constexpr const char* kTask = "使用场景累计得分达到\n{0}分\n完成建造任务";

// A reference that holds no object is skipped, so callers switch optional screen parts without
// testing them first.
void Show(const eng::ObjectRef& o, bool on) {
  if (eng::GameObject* g = o.Get()) g->SetActive(on);
}

// Reads the object's own switch and not its parents'; an unset reference counts as hidden.
// OnClickAddUnlockBtn picks the free boost or the video by this.
bool Shown(const eng::ObjectRef& o) {
  const eng::GameObject* g = o.Get();
  return g && g->activeSelf();
}

void Say(const eng::Ref<eng::Text>& label, const std::string& text) {
  if (eng::Text* t = label.Get()) t->SetText(text);
}

}  // namespace

// ---- states ----

std::string MapManager::BuiltText(int n) const {
  // 1250 points of a target of 5000 give "25.0%". A scene without a target reads as 100 %, and the
  // cap keeps a finished scene, whose stored points are twice its target, at 100 %.
  const int target = Target(n);
  const double share = target > 0 ? std::min(100.0, 100.0 * Prefs::GetInt(keys::buildMap, n - 1) / target) : 100.0;
  return "<color=#FFFFFF><size=40>已建造</size>\n<size=58>" + eng::TextFormat::Fixed(std::max(0.0, share), 1) +
         "%</size></color>";
}

// Chooses between built (state 1) and under construction (state 2) from the stored points, then
// sets the widgets to match. Scene 1 and a scene without a target count as built.
void MapManager::DealBuildProgress(int n) {
  const int target = Target(n);
  const int points = n > 1 ? Prefs::GetInt(keys::buildMap, n - 1) : 0;
  buildProcess = n > 1 && target > 0 ? static_cast<float>(points) / static_cast<float>(target) : 1.0f;
  if (buildProcess >= 1.0f) {
    SetState(1);
    Say(map_infoText, kOwned);
    // Cleared once the choice is made, so a finished scene leaves 0 here; state 1 tells that it is
    // built, not this field.
    buildProcess = 0.0f;
    Show(unlockProgressBar, false);
    Show(buildProgressBar, false);
    Show(addBuildBtn, false);
    Show(completeTip, true);
    // Completion is stored as exactly twice the target: with a target of 5000, 5200 points become
    // 10000. The next call finds 10000 and writes nothing.
    if (n > 1 && target > 0 && points != 2 * target) Prefs::SetInt(keys::buildMap, n - 1, 2 * target);
    return;
  }
  SetState(2);
  Show(completeTip, false);
  NetworkTime* day = NetworkTime::instance;
  // The reset has to come before the button test at the end, which reads the same count, so the
  // boost button returns in this very pass.
  if (day && day->isNextday && !day->nextDayRollCheck) {
    // A new day gives back the five build videos: of the first scene under construction shown this run.
    Prefs::SetInt(keys::adBuildMap, n - 1, 0);
    day->nextDayRollCheck = true;
  }
  Say(map_infoText, BuiltText(n));
  Show(unlockProgressBar, false);
  Show(buildProgressBar, true);
  Say(buildValuText, std::to_string(points) + "/" + std::to_string(target));
  Say(buildTipText, eng::TextFormat::Format(kTask, target));
  Show(addBuildBtn, Prefs::GetInt(keys::adBuildMap, n - 1) < kBuildAdsPerDay && !addBuilding);
}

// Shows a locked scene's progress and offers either the unlock button or, while the amount is not
// reached, the trial and the boosts. Without a MapUnlock, or with an amount of 0, the text is
// "0/0" and the progress stays 0, so no unlock is offered.
void MapManager::DealUnlockState(int n) {
  Show(addBuildBtn, false);
  Show(completeTip, false);
  const MapUnlock* unlock = mapUnlock.Get();
  const int current = unlock ? unlock->GetValueCurrent(n) : 0;
  const int need = unlock ? unlock->GetValueNeed(n) : 0;
  Say(unlockPorgressText, std::to_string(current) + "/" + std::to_string(need));
  unlockProcess = need > 0 ? static_cast<float>(current) / static_cast<float>(need) : 0.0f;
  Show(unlockItBtn, false);
  if (need > 0 && unlockProcess >= 1.0f) {
    // While an unlock is already under way the button stays hidden, although the condition is met.
    Show(unlockItBtn, !unlockAready);
    Show(addUnlockBtn, false);
    Show(tiyanBtn, false);
    return;
  }
  Show(tiyanBtn, Prefs::GetInt(keys::tiyan) > 0);
  ShowUnlockBoost(n);
}

void MapManager::ShowUnlockBoost(int n) {
  NetworkTime* day = NetworkTime::instance;
  // No boost before the scene before it is open, nor without the network's day (today's boosts are
  // counted by it).
  if (!Unlocked(n - 1) || !day || day->errorTime || addUnlocking) {
    Show(addUnlockBtn, false);
    return;
  }
  // This day check has its own latch, apart from the one DealBuildProgress uses, so each kind of
  // boost gets its reset whichever screen is shown first.
  if (day->isNextday && !day->nextDayCheck2) {
    // A new day gives back today's two boosts: of the first locked scene shown this run.
    Prefs::Transaction both;
    Prefs::SetInt(keys::freeUnlockMap, n - 1, 0);
    Prefs::SetInt(keys::adUnlockMap, n - 1, 0);
    day->nextDayCheck2 = true;
  }
  // The free boost comes first and the video second: with neither used the first picture shows,
  // after the free one the second, and after the video the whole button goes.
  const bool adUsed = Prefs::GetInt(keys::adUnlockMap, n - 1) != 0;
  const bool freeUsed = Prefs::GetInt(keys::freeUnlockMap, n - 1) != 0;
  Show(addUnlockBtn, !adUsed);
  Show(addUnlckShow[0], !adUsed && !freeUsed);
  Show(addUnlckShow[1], !adUsed && freeUsed);
}

// ---- unlock boosts ----

void MapManager::OnClickAddUnlockBtn() {
  if (addUnlocking || unlockAready || Unlocked(currentSelect)) return;
  Services().Click();
  Services().Haptic(1);
  const int n = currentSelect;
  // The picture on screen decides the boost: the first one means the free boost, anything else
  // asks for a video.
  if (Shown(addUnlckShow[0])) {
    {
      Prefs::Transaction boost;
      Prefs::SetInt(keys::freeUnlockMap, n - 1, 1);
      // AddCurrentValue takes a condition number, hence n - 1, while GetValueCurrent and
      // GetValueNeed take the scene number itself.
      if (MapUnlock* unlock = mapUnlock.Get()) unlock->AddCurrentValue(n - 1);
    }
    // Switched here because DealUnlockState returns before it touches the pictures when this boost
    // has filled the condition.
    Show(addUnlckShow[0], false);
    Show(addUnlckShow[1], true);
    DealUnlockState(n);
    return;
  }
  addUnlocking = true;
  // The player may browse to another scene before the video ends, so the reward goes to the scene
  // remembered here and not to currentSelect.
  videoScene_ = n;
  Show(addUnlockBtn, false);
  Services().RewardedVideo(kUnlockBoostVideo);
  InvokeRealtime(kUnlockBoostCheck, kBoostVideoCheck, [this] {
    if (addUnlocking && Services().NoVideo()) AdLostAddUnlock10();
  });
}

void MapManager::AdBackAddUnlock10() {
  // The flag lets one outcome through: whichever of reward, loss or the delayed check comes first
  // clears it, and a later one returns here without a second boost.
  if (!addUnlocking) return;
  const int n = videoScene_;
  {
    Prefs::Transaction boost;
    Prefs::SetInt(keys::adUnlockMap, n - 1, 1);
    if (MapUnlock* unlock = mapUnlock.Get()) unlock->AddCurrentValue(n - 1);
  }
  addUnlocking = false;
  videoScene_ = 0;
  CancelInvoke(kUnlockBoostCheck);
  if (currentSelect == n && !Unlocked(n)) DealUnlockState(n);
}

void MapManager::AdLostAddUnlock10() {
  if (!addUnlocking) return;
  // Cleared before the redraw, since ShowUnlockBoost hides the button while this flag is up. The
  // video is not marked as used, so it can be asked for again.
  addUnlocking = false;
  const int n = videoScene_;
  videoScene_ = 0;
  CancelInvoke(kUnlockBoostCheck);
  if (currentSelect == n && !Unlocked(n)) DealUnlockState(n);
}

// ---- unlocking ----

void MapManager::UnlockItNow() {
  // The amount is not tested here: the method relies on DealUnlockState showing unlockItBtn only
  // once the condition is met.
  if (unlockAready || addUnlocking || addBuilding || Unlocked(currentSelect)) return;
  Services().Click();
  Services().Haptic(2);
  // The flag and the scene must be set before UnlockAdBack, which returns at once without the flag
  // and unlocks the scene held in videoScene_.
  unlockAready = true;
  videoScene_ = currentSelect;
  if (!unlockwAd) {
    UnlockAdBack();
    return;
  }
  Show(unlockItBtn, false);
  Services().RewardedVideo(kUnlockVideo);
  // No video to show: the scene is unlocked all the same.
  InvokeRealtime(kUnlockCheck, kUnlockVideoCheck, [this] {
    if (unlockAready && Services().NoVideo()) UnlockAdBack();
  });
}

void MapManager::UnlockAdBack() {
  if (!unlockAready) return;
  const int n = videoScene_;
  CancelInvoke(kUnlockCheck);
  Show(unlockItBtn, false);
  unlockAready = false;
  videoScene_ = 0;
  Services().Success();
  Services().Haptic(3);
  Services().Particles();
  // Stored before the test of the shown scene, so the unlock counts even when the player has
  // browsed on.
  Prefs::SetInt(keys::unlockMap, n - 1, 1);
  DealIfShake();
  if (currentSelect != n) return;  // the screen went on to another scene meanwhile
  // The under-construction look is set directly, with the texts and state that DealBuildProgress
  // uses; a change to one belongs in the other too.
  Say(map_infoText, BuiltText(n));
  Show(unlockProgressBar, false);
  Show(completeTip, false);
  Show(buildProgressBar, true);
  Say(buildValuText, std::to_string(Prefs::GetInt(keys::buildMap, n - 1)) + "/" + std::to_string(Target(n)));
  Say(buildTipText, eng::TextFormat::Format(kTask, Target(n)));
  Show(infoPanel, true);
  if (eng::UiAnimator* a = infoAnim.Get()) a->SetTrigger("show");
  Show(backBtn, false);
  Show(chooseBtn, true);
  Show(locker, false);
  Show(addUnlockBtn, false);
  Show(tiyanBtn, false);
  SetState(2);
  Show(addBuildBtn, Prefs::GetInt(keys::adBuildMap, n - 1) < kBuildAdsPerDay);
}

void MapManager::UnlockAdLost() {
  if (!unlockAready) return;
  // Must be down before DealUnlockState runs, or the unlock button would stay hidden.
  unlockAready = false;
  const int n = videoScene_;
  videoScene_ = 0;
  CancelInvoke(kUnlockCheck);
  if (currentSelect == n) DealUnlockState(n);
}

// ---- build boosts ----

void MapManager::OnClickAddBuildBtn() {
  // Scene 1 has nothing to build. The other flags are tested because the video flows share
  // videoScene_, which holds one scene.
  if (addBuilding || unlockAready || addUnlocking || !Unlocked(currentSelect) || currentSelect <= 1) return;
  Services().Click();
  Services().Haptic(1);
  Show(addBuildBtn, false);
  addBuilding = true;
  videoScene_ = currentSelect;
  Services().RewardedVideo(kBuildBoostVideo);
  InvokeRealtime(kBuildBoostCheck, kBoostVideoCheck, [this] {
    if (addBuilding && Services().NoVideo()) AdLostBuild10();
  });
}

void MapManager::AdBackBuild10() {
  if (!addBuilding) return;
  const int n = videoScene_;
  addBuilding = false;
  videoScene_ = 0;
  CancelInvoke(kBuildBoostCheck);
  {
    Prefs::Transaction boost;
    Prefs::Add(keys::adBuildMap, n - 1, 1);
    // Whole-number tenth: a target of 5000 gives 500, one of 4999 gives 499.
    AddBuildPoints(n, Target(n) / 10);
  }
  // Redraws from the stored points, so a boost that reaches the target turns the scene to built at
  // once.
  if (currentSelect == n) DealBuildProgress(n);
}

void MapManager::AdLostBuild10() {
  if (!addBuilding) return;
  addBuilding = false;
  const int n = videoScene_;
  videoScene_ = 0;
  CancelInvoke(kBuildBoostCheck);
  // No points were added, so bringing back the button is enough.
  if (currentSelect == n) Show(addBuildBtn, Prefs::GetInt(keys::adBuildMap, n - 1) < kBuildAdsPerDay);
}

// ---- trials ----

void MapManager::OnClickTIYAN() {
  // tiyanNow stops a second click from spending another trial before the first one has started.
  if (tiyanNow || Prefs::GetInt(keys::tiyan) <= 0 || Unlocked(currentSelect)) return;
  Prefs::Add(keys::tiyan, -1);
  tiyanNow = true;
  Services().Haptic(1);
  // Saved because admin is raised just for the start; EndTrialStart puts this value back.
  adminBeforeTrial_ = admin;
  admin = true;
  EndPulse();  // the screen closes now, pulse or not
  OnGetOutMapPanel();  // with admin up, "currentMap" holds the trial's scene
  Invoke(kTrialStartCall, kTrialStart, [this] {
    FinishMove();  // the menu's camera is the mode's from here
    Services().StartEndless();
    Invoke(kTrialRestoreCall, kTrialRestore, [this] { EndTrialStart(); });
  });
}

// Ends the borrowed state of a trial's start: the store gets the currentMap member again in place
// of the trial's scene, and admin its earlier value.
void MapManager::EndTrialStart() {
  Prefs::SetInt(keys::currentMap, currentMap);
  admin = adminBeforeTrial_;
}

void MapManager::Reset() {
  // A trial left before its game began: its start does not come.
  if (IsInvoking(kTrialStartCall) || IsInvoking(kTrialRestoreCall)) {
    // The restoring call is scheduled from inside the starting one, so either may be pending. Once
    // both are cancelled, EndTrialStart must run here, or admin would stay raised.
    CancelInvoke(kTrialStartCall);
    CancelInvoke(kTrialRestoreCall);
    EndTrialStart();
  }
  tiyanNow = false;
  if (dealMove && !getIn) FinishMove();
  currentSelect = currentMap;
  Show(infoPanel, false);
  JumpTo(currentSelect);
  ShowPointers(false);
  Services().Theme(currentMap);
  RefreshDisplays();
}

// Does the same as Reset but leaves the info panel, the pointers and a running move as they are.
void MapManager::Reset2() {
  if (IsInvoking(kTrialStartCall) || IsInvoking(kTrialRestoreCall)) {
    CancelInvoke(kTrialStartCall);
    CancelInvoke(kTrialRestoreCall);
    EndTrialStart();
  }
  tiyanNow = false;
  currentSelect = currentMap;
  JumpTo(currentSelect);
  Services().Theme(currentMap);
  RefreshDisplays();
}

}  // namespace game
