/*
 * Shows interstitials through the network the facade owns, and carries one request-log entry from
 * the show to its outcome. Start schedules the first load, which also registers the listener the
 * later events come through. A show keeps its log id in requestId_; closing or failing to play
 * settles that id before AfterAd hands control back to the game.
 */
#include "game/app/interstitialScenes.h"

#include "engine/runtime/World.h"
#include "engine/services/AdMediation.h"
#include "game/app/ATInterstitialListener.h"
#include "game/app/AdAudio.h"
#include "game/app/AdFunctionScript.h"
#include "game/core/GameManager.h"
#include "game/props/PropManager.h"

#include <spdlog/spdlog.h>

namespace game {

namespace {
constexpr eng::AdKind kKind = eng::AdKind::kInterstitial;
}

interstitialScenes::interstitialScenes() = default;
interstitialScenes::~interstitialScenes() = default;

eng::AdMediation* interstitialScenes::network() const {
  return AdFunctionScript::Instance ? AdFunctionScript::Instance->network() : nullptr;
}

void interstitialScenes::Start() { Invoke(kLoadInterstitialAd, kFirstLoadDelay, [this] { loadInterstitialAd(); }); }

void interstitialScenes::OnDestroy() {
  // The network was given a raw pointer, so it is cleared before listener_ dies with this object.
  if (eng::AdMediation* ads = network(); ads && listener_) ads->SetListener(kKind, nullptr);
  if (callback == listener_.get()) callback = nullptr;
  ProcessInstance::OnDestroy();
}

void interstitialScenes::loadInterstitialAd() {
  eng::AdMediation* ads = network();
  if (!ads) return;
  // Made once and reused by later loads; registering before Load lets the listener receive that
  // load's outcome.
  if (!listener_) {
    listener_ = std::make_unique<ATInterstitialListener>(*this);
    callback = listener_.get();
    ads->SetListener(kKind, listener_.get());
  }
  ads->Load(kKind, mPlacementId_interstitial_all, {{"UseRewardedVideoAsInterstitial", "0"}});
}

void interstitialScenes::showInterstitialAd() {
  eng::AdMediation* ads = network();
  AdRequestLog* log = AdFunctionScript::Instance ? &AdFunctionScript::Instance->requests() : nullptr;
  const double now = world().clock().time;
  if (ads && ads->IsShowing()) {
    // Another ad is on screen (a rewarded video): this transition goes without one.
    if (log) log->Add(now, false, 0, "busy");
    return;
  }
  if (ads && ads->IsReady(kKind, mPlacementId_interstitial_all)) {
    ads->Show(kKind, mPlacementId_interstitial_all, {});
    // Only a shown ad keeps its id. The "busy" and "noAd" entries are final when added, and
    // without a log -1 makes Settle skip.
    requestId_ = log ? log->Add(now, false, 0, "shown") : -1;
    AdAudio::MuteForAd();
    return;
  }
  if (log) log->Add(now, false, 0, "noAd");
  loadInterstitialAd();
}

void interstitialScenes::onInterstitialAdClose() {
  Settle("closed");
  AfterAd();
}

// No Settle here: a failed load has no shown request to close.
void interstitialScenes::onInterstitialAdLoadFail(const eng::AdError& error) {
  spdlog::info("ad: interstitial failed to load: {} ({})", error.message, error.code);
  // A preload failing while a rewarded video plays must not give that video's muted sound back.
  if (eng::AdMediation* ads = network(); ads && ads->IsShowing()) return;
  AfterAd();
}

void interstitialScenes::onInterstitialAdFailedToShow(const eng::AdError& error) {
  spdlog::info("ad: interstitial failed to play: {} ({})", error.message, error.code);
  Settle("playFailed");
  AfterAd();
}

void interstitialScenes::AfterAd() {
  world().clock().timeScale = 1.0f;
  AdAudio::RestoreAfterAd();
  if (GameManager* gm = GameManager::instance) {
    if (PropManager* props = gm->propManager.Get()) props->OnCloseAdCheckNoBug();
  }
}

void interstitialScenes::Settle(const char* outcome) {
  if (AdFunctionScript::Instance && requestId_ >= 0) {
    AdFunctionScript::Instance->requests().Settle(requestId_, world().clock().time, outcome);
  }
  // Forgetting the id stops a second event for the same ad from settling its entry again.
  requestId_ = -1;
}

}  // namespace game
