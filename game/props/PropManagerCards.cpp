// The card panel's two offers: the revive (the first red-line crossing of a game) and the rescue (a crowded
// lane late in a good game). Each slides the card in over 0.6 s, counts down on both fills and slides it out
// 0.25 s before its end; taken, the card goes at once and the offer's video is asked for.
//
//   TriggerLife       "复活", the revive picture, "x1"; shooting is blocked while it is open;
//                     FlyOutCardAlive: 6.6 s, out, and 0.5 s later the game ends (RealOver)
//   TriggerFullOver   "立即获得", the universal cube, "x5"; FlyOutCard: 7.6 s, out, and 0.5 s later it
//                     closes and play goes on
//   OnClickDoubleGet  rescue: video 6, whose reward AdBack2 starts the series of five universal cubes;
//                     revive: video 888, whose reward AdBack888 revives (GameManager::Alive); NetError ends the
//                     game 1 s later if none was ready, or once a video closed before its end has paid nothing
#include "game/props/PropManager.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/services/AdMediation.h"
#include "engine/ui/UiImage.h"
#include "game/app/AdFunctionScript.h"
#include "game/core/GameManager.h"
#include "game/props/PropLauncher.h"

namespace game {

// ---- the revive ----

void PropManager::TriggerLife() {
  // One card at a time: a second call while it is open would start a second countdown and a second end.
  if (over) return;
  OutSetNoShow();
  Show(t1, false);
  Show(t2, true);
  over = true;
  fillt = kReviveSeconds;
  Show(adimg, true);
  Show(adimg2, false);
  Write(btnText, "复活");
  Show(thisTimeShowText, false);
  DockOffer(cardSlot);
  SlideCard(kCardShownY, 0.6f);
  Show(btn, true);
  StopRoutine(flyOutCardAlive_);
  flyOutCardAlive_ = StartRoutine(FlyOutCardAlive());
  if (eng::UiImage* icon = propIcon2.Get(); icon && propSprite.size() > 2) icon->SetSprite(propSprite[2]);
  Write(achieveCountTextDown, "x1");
}

eng::Routine PropManager::FlyOutCardAlive() {
  over = true;
  ft = kReviveSeconds;
  co_await eng::WaitSeconds{kReviveSeconds};
  SlideCard(devicePos, 0.25f);
  co_await eng::WaitSeconds{0.25f};
  co_await eng::WaitSeconds{0.5f};
  Show(btn, false);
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

// ---- the rescue ----

void PropManager::TriggerFullOver() {
  GameManager* gm = GameManager::instance;
  if (over || flyinnow || fullovernow || (gm && GameDecided(*gm))) return;
  Show(t1, true);
  Show(t2, false);
  fullovernow = true;
  fillt = kRescueSeconds;
  Show(adimg, true);
  Show(adimg2, false);
  Write(btnText, "立即获得");
  DockOffer(cardSlot);
  SlideCard(kCardShownY, 0.6f);
  Show(btn, true);
  StopRoutine(flyOutCard_);
  flyOutCard_ = StartRoutine(FlyOutCard());
  if (eng::UiImage* icon = propIcon2.Get(); icon && propSprite.size() > 1) icon->SetSprite(propSprite[1]);
  Write(achieveCountTextDown, "x5");
  Show(thisTimeShowText, false);
}

eng::Routine PropManager::FlyOutCard() {
  ft = kRescueSeconds;
  co_await eng::WaitSeconds{kRescueSeconds};
  SlideCard(devicePos, 0.25f);
  co_await eng::WaitSeconds{0.25f};
  co_await eng::WaitSeconds{0.5f};
  Show(btn, false);
  fullovernow = false;
  if (GameManager::instance) GameManager::instance->thisFullTurnOver = false;
}

void PropManager::AdBack2() {
  // The rescue of this game only, and not once the game is decided.
  GameManager* gm = GameManager::instance;
  if (!rescueVideo_ || !gm || gm->overrrr) return;
  rescueVideo_ = false;
  gm->jiujiTime = true;
  gm->ChangeBoxToWanNeng(true, PropLauncher::kRescueSeries);
}

// ---- the card's countdown and close mark ----

void PropManager::CountDownCard(float dt) {
  ft -= dt;
  fillt -= dt;
  if (fullovernow) {
    if (eng::UiImage* f = fillc.Get()) f->SetFillAmount(ft / kRescueSeconds);
    if (eng::UiImage* f = btnFillc.Get()) f->SetFillAmount(fillt * 0.125f);
    return;
  }
  if (eng::UiImage* f = fillc.Get()) f->SetFillAmount(ft / kReviveSeconds);
  if (eng::UiImage* f = btnFillc.Get()) f->SetFillAmount(fillt / 7.0f);
  if (GameManager::instance) GameManager::instance->canShoot = false;
}

void PropManager::OnClickGiveUp() {
  if (fullovernow) {
    StopRoutine(flyOutCard_);
    PutCardAway();
    fullovernow = false;
    if (GameManager::instance) GameManager::instance->thisFullTurnOver = false;
    return;
  }
  if (!over) return;
  StopRoutine(flyOutCardAlive_);
  PutCardAway();
  over = false;
  EndGame();
}

}  // namespace game
