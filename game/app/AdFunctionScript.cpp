/*
 * Passes the game's ad requests to the single instances of the two controllers, vidoeScenes for
 * rewarded videos and interstitialScenes for interstitials, and holds the network. Update drives
 * that network frame by frame, and Report gathers the state of the network, the request log and
 * the rewarded controller. A request made while its controller is absent is dropped; only the
 * rewarded one leaves a sign of that, in neterror.
 */
#include "game/app/AdFunctionScript.h"

#include "engine/services/AdMediation.h"
#include "engine/services/LocalAdNetwork.h"
#include "game/app/ATCallbackListener.h"
#include "game/app/interstitialScenes.h"
#include "game/app/vidoeScenes.h"

#include <nlohmann/json.hpp>

namespace game {

void AdFunctionScript::ShowExpressRewardAd(int index) {
  vidoeScenes* videos = vidoeScenes::instance;
  if (!videos) {
    // A missing controller counts as no video, so the feature that asked sees the same result as
    // when none was ready.
    neterror = true;
    return;
  }
  videos->showVideo(index);
  // A copy taken as showVideo returns; this method takes the next one only at the next request, so
  // netError can differ in between. Report writes both.
  neterror = videos->netError;
}

void AdFunctionScript::ShowFullScreenVideoAd() {
  if (interstitialScenes::instance) interstitialScenes::instance->showInterstitialAd();
}

void AdFunctionScript::LoadFullScreenVideoAdV() {
  if (interstitialScenes::instance) interstitialScenes::instance->loadInterstitialAd();
}

void AdFunctionScript::LoadExpressFullScreenAdV() {
  if (interstitialScenes::instance) interstitialScenes::instance->loadInterstitialAd();
}

// Takes ownership and destroys the network set before, so a raw pointer from network() must not be
// kept across this call.
void AdFunctionScript::UseNetwork(std::unique_ptr<eng::AdMediation> network) { network_ = std::move(network); }

void AdFunctionScript::Update() {
  if (network_) network_->Update(time().unscaledDeltaTime);
}

namespace {

nlohmann::json BehaviourOf(const eng::LocalAdBehaviour& b) {
  return {{"noAdReady", b.noAdReady},
          {"failLoad", b.failLoad},
          {"failPlay", b.failPlay},
          {"loadSeconds", b.loadSeconds},
          {"showSeconds", b.showSeconds}};
}

}  // namespace

void AdFunctionScript::Report(const GameManager& /*gm*/, nlohmann::json& out) const {
  out["neterror"] = neterror;
  out["requests"] = requests_.ToJson();
  out["droppedRequests"] = requests_.dropped();
  if (const vidoeScenes* v = vidoeScenes::instance) {
    out["rewarded"] = {{"currentEventIndex", v->currentEventIndex},
                       {"netError", v->netError},
                       {"over", v->over},
                       {"canreward", vidoeScenes::callbackListener && vidoeScenes::callbackListener->canreward},
                       {"rewardPending", v->IsInvoking(vidoeScenes::kDispatch)}};
  }
  // Stays null in the report while no network has been given.
  nlohmann::json net = nullptr;
  if (network_) {
    net = {{"showing", network_->IsShowing()},
           {"rewardedReady", network_->IsReady(eng::AdKind::kRewarded, vidoeScenes::mPlacementId_rewardvideo_all)},
           {"interstitialReady",
            network_->IsReady(eng::AdKind::kInterstitial, interstitialScenes::mPlacementId_interstitial_all)}};
    // Only the local test network has behaviour settings to show; with another network these three
    // keys are absent.
    if (const auto* local = dynamic_cast<const eng::LocalAdNetwork*>(network_.get())) {
      net["kind"] = "local";
      net["rewarded"] = BehaviourOf(local->options().rewarded);
      net["interstitial"] = BehaviourOf(local->options().interstitial);
    }
  }
  out["network"] = std::move(net);
}

}  // namespace game
