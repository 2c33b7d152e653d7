#include "game/app/vidoeScenes.h"

#include "engine/runtime/World.h"
#include "engine/services/AdMediation.h"
#include "game/app/ATCallbackListener.h"
#include "game/app/AdAudio.h"
#include "game/app/AdFunctionScript.h"
#include "game/app/AdRewardTable.h"
#include "game/core/GameManager.h"
#include "game/props/PropManager.h"

#include <spdlog/spdlog.h>

namespace game {

namespace {

constexpr eng::AdKind kKind = eng::AdKind::kRewarded;

void TimeScaleBack(eng::World& w) { w.clock().timeScale = 1.0f; }

}  // namespace

vidoeScenes::vidoeScenes() = default;
vidoeScenes::~vidoeScenes() = default;

eng::AdMediation* vidoeScenes::rewardedVideo() const {
  return AdFunctionScript::Instance ? AdFunctionScript::Instance->network() : nullptr;
}

void vidoeScenes::Start() { Invoke(kLoadVideo, kFirstLoadDelay, [this] { loadVideo(); }); }

void vidoeScenes::OnDestroy() {
  if (eng::AdMediation* ads = rewardedVideo(); ads && listener_) ads->SetListener(kKind, nullptr);
  if (callbackListener == listener_.get()) callbackListener = nullptr;
  ProcessInstance::OnDestroy();
}

void vidoeScenes::loadVideo() {
  eng::AdMediation* ads = rewardedVideo();
  if (!ads) return;
  if (!listener_) {
    listener_ = std::make_unique<ATCallbackListener>(*this);
    callbackListener = listener_.get();
    ads->SetListener(kKind, listener_.get());
    // The game's own entries of the SDK's reward settings: what one video gives.
    ads->SetRewardedSettings({{"reward_name", "金币"}, {"reward_count", "1"}});
  }
  ads->SetPlacementCustomData(mPlacementId_rewardvideo_all, {{"placement_custom_key", "placement_custom"}});
  ads->Load(kKind, mPlacementId_rewardvideo_all, {{"UserId", "test_user_id"}, {"UserExtraData", "test_user_extra_data"}});
}

void vidoeScenes::showVideo(int index) {
  eng::AdMediation* ads = rewardedVideo();
  AdRequestLog* log = AdFunctionScript::Instance ? &AdFunctionScript::Instance->requests() : nullptr;
  const double now = world().clock().time;
  // An ad already on screen (an interstitial) leaves no room for the video: as if none were ready.
  if (ads && !ads->IsShowing() && ads->IsReady(kKind, mPlacementId_rewardvideo_all)) {
    netError = false;
    // A reward still waiting for its dispatch goes to the newer request's index.
    if (currentEventIndex != 0 && requestId >= 0) {
      Settle("replaced");
      Lose();
    }
    ads->Show(kKind, mPlacementId_rewardvideo_all, {});
    currentEventIndex = index;
    requestId = log ? log->Add(now, true, index, "shown") : -1;
    AdAudio::MuteForAd();
    return;
  }
  netError = true;
  if (log) log->Add(now, true, index, "noAd");
  loadVideo();
}

void vidoeScenes::onRewardedVideoAdLoadFail(const eng::AdError& error) {
  spdlog::info("ad: rewarded video failed to load: {} ({})", error.message, error.code);
}

void vidoeScenes::onRewardedVideoAdPlayStart() { over = false; }

void vidoeScenes::onRewardedVideoAdPlayEnd() { over = true; }

void vidoeScenes::onRewardedVideoAdPlayFail(const eng::AdError& error) {
  spdlog::info("ad: rewarded video failed to play: {} ({})", error.message, error.code);
  over = false;
  TimeScaleBack(world());
  AdAudio::RestoreAfterAd();
  // No video after all: a feature that reads neterror a moment after its request learns it, and the next
  // request finds a fresh one.
  netError = true;
  if (AdFunctionScript::Instance) AdFunctionScript::Instance->neterror = true;
  Settle("playFailed");
  Lose();
  loadVideo();
}

void vidoeScenes::onRewardedVideoAdClosed() {
  over = true;
  loadVideo();  // the shown video is used up
  if (callbackListener && callbackListener->canreward) {
    netError = false;
    ON_FINSHED_AD();
    return;
  }
  // Closed before its reward point: nothing is paid; the sound it muted comes back.
  AdAudio::RestoreAfterAd();
  Settle("closedEarly");
  Lose();
}

void vidoeScenes::ON_FINSHED_AD() {
  TimeScaleBack(world());
  if (GameManager* gm = GameManager::instance) {
    if (PropManager* props = gm->propManager.Get()) props->OnCloseAdCheckNoBug();
  }
  Invoke(kDispatch, kRewardDelay, [this] { GET_REWARD_BYADOVER(); });
  netError = false;
  AdAudio::RestoreAfterAd();
}

void vidoeScenes::GET_REWARD_BYADOVER() {
  if (!over) return;  // another video opened meanwhile; its own close pays
  const AdRewardTable::Route* route = AdRewardTable::Find(currentEventIndex);
  if (!route) {
    spdlog::info("ad: event index {} has no reward", currentEventIndex);
    Settle("unknownIndex");
  } else if (route->pay()) {
    Settle("paid", route->reward);
  } else {
    Settle("ownerMissing", route->reward);
  }
  currentEventIndex = 0;
}

void vidoeScenes::Lose() {
  const AdRewardTable::Route* route = AdRewardTable::Find(currentEventIndex);
  if (route && route->lose) route->lose();
}

void vidoeScenes::Settle(const char* outcome, const char* reward) {
  if (AdFunctionScript::Instance && requestId >= 0) {
    AdFunctionScript::Instance->requests().Settle(requestId, world().clock().time, outcome, reward);
  }
  requestId = -1;
}

}  // namespace game
