// The offers of big merges: the merge offer (a bomb or a universal cube, free or two for a video) and the
// launch-pool offer (a bigger pool for a video), the first universal cube with its tip, the rewards of the
// offers' and the props' videos, and where the full-screen ad of an offer's end comes in.
//
//   FlyOut (game time)   4.5 s in (3.5 s above 512), out over 0.25 s, 1.5 s (2.5 s) later the offer is
//                        over: an ad if one is due and none is skipped, the first universal cube of the app
//                        run if the tip never ran, else the free prop of the game
#include "game/props/PropManager.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/services/AdMediation.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimator.h"
#include "engine/ui/UiImage.h"
#include "game/app/AdFunctionScript.h"
#include "game/app/AudioManager.h"
#include "game/app/EffectManagerFly.h"
#include "game/app/ModeManager.h"
#include "game/core/GameManager.h"
#include "game/meta/Prefs.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

namespace {

void AskVideo(int index) {
  if (AdFunctionScript* ads = AdFunctionScript::Instance) ads->ShowExpressRewardAd(index);
}

// No interstitial is asked for over another ad (a video the player took meanwhile).
bool AnAdShows() {
  const AdFunctionScript* ads = AdFunctionScript::Instance;
  return ads && ads->network() && ads->network()->IsShowing();
}

void ClickAndPulse() {
  if (AudioManager::instance) AudioManager::instance->OnClickBtn();
  if (ModeManager::instance) ModeManager::instance->HapTic(1);
}

}  // namespace

// ---- the merge offer ----

void PropManager::TriggerFlyIn(int size) {
  GameManager* gm = GameManager::instance;
  // A crossing under decision or a game over: the revive card or the results own the screen.
  if (!gm || GameDecided(*gm) || over) return;
  const bool middle = size == 1024 && !get20488;
  const bool high = size == 2048 && get20488 && !get40966;
  if (middle || high) {
    if (on2048) return;
    on2048 = true;
    flyinnow = false;
    for (const eng::ObjectRef& o : poolObjs) Show(o, false);
    currentLevel = middle ? 1 : 2;
    Show(poolObjs[middle ? 0 : 1], true);
    Show(upgradePoolPanel, true);
    if (eng::GameObject* a = poolAnim.Get()) {
      if (auto* anim = a->GetComponent<eng::UiAnimator>()) anim->SetTrigger("open");
    }
    Invoke(kShowBtn, kShowBtnDelay, [this] { ShowBtn(); });
    OnCloseAdCheckNoBug();
    StopRoutine(flyOut_);
    if (world().scheduler().IsRunning(flyOutCard_)) {
      StopRoutine(flyOutCard_);
      fullovernow = false;
      gm->thisFullTurnOver = false;
    }
    MoveYNow(cardPanel, devicePos);
    MoveYNow(flyInPanel, devicePos);
    Show(btn, false);
    return;
  }
  if (over || fullovernow || on2048 || flyinnow) return;
  sizeee = size;
  flyinnow = true;
  if (onlyOneTime) {
    bool& offered = size == 256 ? aready256 : aready128;
    if (size == 256 || size == 128) {
      if (offered) {
        flyinnow = false;
        return;
      }
      offered = true;
    }
  }
  ShowInfo(size);
}

void PropManager::ShowInfo(int size) {
  if (noad) return;
  shownow = true;
  fillt = kButtonSeconds;
  if (Prefs::GetInt(keys::wanyd) != 0) {
    Show(adimg, true);
    Show(adimg2, false);
    c = world().random().Range(0, 1);
    const bool free = freeGive < freeGiveCount;
    Write(btnText, free ? "双倍领取" : "免费领取");
    Write(achieveCountText, free ? "x1" : "x2");
    Write(achieveCountTextDown, "x2");
  } else {
    // The first offer ever: a universal cube, without a video.
    c = 1;
    noad = true;
    Prefs::SetInt(keys::wanyd, 1);
    Write(btnText, "免费领取");
    Write(achieveCountText, "x1");
    Write(achieveCountTextDown, "x1");
    Show(adimg2, true);
    Show(adimg, false);
  }
  const std::string& picture = propSprite[static_cast<std::size_t>(std::clamp(c, 0, 1))];
  if (eng::UiImage* i = propIcon.Get()) i->SetSprite(picture);
  if (eng::UiImage* i = propIcon2.Get()) i->SetSprite(picture);
  DockOffer(flySlot);
  SlideFlyIn(kFlyInShownY, 0.5f);
  Show(btn, true);
  Write(achieveText, fmt::format("恭喜达成了{0}", size));
  StopRoutine(flyOut_);
  flyOut_ = StartRoutine(FlyOut());
  Show(thisTimeShowText, onfullYime && valuePlayerIndex == 0);
}

eng::Routine PropManager::FlyOut() {
  const bool small = sizeee <= 512;
  co_await eng::WaitSeconds{small ? 4.5f : 3.5f};
  SlideFlyIn(devicePos, 0.25f);
  co_await eng::WaitSeconds{small ? 1.5f : 2.5f};
  Show(btn, false);
  flyinnow = false;
  // The first, video-free offer is over: later offers show again.
  noad = false;
  if (valuePlayerIndex > 0 || on2048) {
    valuePlayerIndex = std::max(valuePlayerIndex - 1, 0);
  } else if (onfullYime && !AnAdShows()) {
    Show(thisTimeShowText, false);
    if (AdFunctionScript* ads = AdFunctionScript::Instance) ads->ShowFullScreenVideoAd();
    onfullYime = false;
  }
  const GameManager* gm = GameManager::instance;
  if (!ck && Prefs::GetInt(keys::shootwan) == 0 && gm && !gm->overrrr) {
    GiveFirstWan();
    co_return;
  }
  if (freeGive < freeGiveCount) {
    Prefs::Add(c == 1 ? keys::wan : keys::bomb, 1);
    ReflashText();
    freeGive += 1;
  }
  shownow = false;
}

void PropManager::GiveFirstWan() {
  StopRoutine(flyOut_);
  Show(btn, false);
  MoveYNow(flyInPanel, devicePos);
  shownow = false;
  GiveStock(keys::wan, 1, "SkillPrefab/Wan", wanTrans);
  Invoke(kTeachWan, 1.0f, [this] { TeachWan(); });
  ck = true;
}

void PropManager::TeachWan() {
  GameManager* gm = GameManager::instance;
  eng::GameObject* at = tippos.Get();
  if (!gm || !at) return;
  gm->canShoot = false;
  gm->OutSetTip(at->transform(), kTeachWanTip, false);
}

void PropManager::OnClickDoubleGet() {
  GameManager* gm = GameManager::instance;
  if (flyinnow) {
    StopRoutine(flyOut_);
    PutFlyInAway();
    shownow = false;
    flyinnow = false;
    if (!noad || (gm && gm->overrrr)) {
      rewardKind_ = c;
      AskVideo(kMergeVideo);
      Show(thisTimeShowText, false);
      valuePlayerIndex = 2;
      onfullYime = false;
      return;
    }
    // The first offer: a universal cube now, and how to use it.
    GiveStock(keys::wan, 1, "SkillPrefab/Wan", wanTrans);
    Invoke(kTeachWan, 1.0f, [this] { TeachWan(); });
    Prefs::SetInt(keys::wanyd, 1);
    noad = false;
    ck = true;
    return;
  }
  if (fullovernow) {
    StopRoutine(flyOutCard_);
    PutCardAway();
    rescueVideo_ = true;
    AskVideo(kRescueVideo);
    fullovernow = false;
    if (gm) gm->thisFullTurnOver = false;
    ft = kRescueSeconds;
    onfullYime = false;
    return;
  }
  if (!over) return;
  StopRoutine(flyOutCardAlive_);
  PutCardAway();
  over = false;
  ft = kReviveSeconds;
  reviveVideo_ = true;
  AskVideo(kReviveVideo);
  StopRoutine(netError_);
  netError_ = StartRoutine(NetError());
  onfullYime = false;
}

// ---- the launch-pool offer ----

void PropManager::ShowBtn() { Show(late2NoThkbtn, true); }

void PropManager::OnClickOkIGetUpGradePool() {
  if (!on2048) return;
  on2048 = false;
  CancelInvoke(kShowBtn);
  Show(late2NoThkbtn, false);
  ClickAndPulse();
  Show(upgradePoolPanel, false);
  AskVideo(kPoolVideo);
}

void PropManager::OnUpGradePoolAdBack() {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  valuePlayerIndex = 2;
  if (currentLevel == 2) {
    gm->ChangeToHighPool();
    get40966 = true;
  } else if (currentLevel == 1) {
    gm->ChangeToMidPool();
    get20488 = true;
  }
}

void PropManager::OnClickNoTnks() {
  if (!on2048) return;
  MoveYNow(flyInPanel, devicePos);
  on2048 = false;
  CancelInvoke(kShowBtn);
  Show(late2NoThkbtn, false);
  ClickAndPulse();
  Show(upgradePoolPanel, false);
}

// ---- rewards ----

void PropManager::AdBack() {
  const int kind = rewardKind_ >= 0 ? rewardKind_ : c;
  rewardKind_ = -1;
  if (kind == 1) GiveStock(keys::wan, 2, "SkillPrefab/Wan", wanTrans);
  else GiveStock(keys::bomb, 2, "SkillPrefab/Bomb", bombTrans);
}

void PropManager::AdBackBomb() { GiveStock(keys::bomb, 1, "SkillPrefab/Bomb", bombTrans); }

void PropManager::AdBackWan() { GiveStock(keys::wan, 1, "SkillPrefab/Wan", wanTrans); }

void PropManager::AdBack248Card() { GiveStock(keys::card248, 1, "SkillPrefab/Card248", card248Trans); }

void PropManager::GiveStock(IntKey stock, int n, const char* icon, const eng::ObjectRef& to) {
  // A stock read below 0 (a damaged store) starts again from 0; the sum stops at the 32-bit limit.
  if (Prefs::GetInt(stock) < 0) Prefs::SetInt(stock, 0);
  Prefs::Add(stock, n);
  ReflashText();
  eng::GameObject* from = startpos.Get();
  eng::GameObject* target = to.Get();
  eng::GameObject* parent = flyParent.Get();
  if (!from || !target || !parent) return;
  EffectManagerFly::Instance(world()).ShowAwardEffect({}, from->transform().position(), target->transform().position(),
                                                      parent->transform(), icon, -1, n);
}

}  // namespace game
