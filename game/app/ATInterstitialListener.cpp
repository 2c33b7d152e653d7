/*
 * Turns the ad network's interstitial events into calls on the owning interstitialScenes and drops
 * the placement name on the way: a failed load or play passes on only its error, a close passes on
 * nothing, and a finished load just writes a debug line.
 */
#include "game/app/ATInterstitialListener.h"

#include "game/app/interstitialScenes.h"

#include <spdlog/spdlog.h>

namespace game {

void ATInterstitialListener::OnAdLoaded(eng::AdKind, const std::string& placement) {
  spdlog::debug("ad: interstitial loaded ({})", placement);
}

void ATInterstitialListener::OnAdLoadFailed(eng::AdKind, const std::string&, const eng::AdError& error) {
  owner_.onInterstitialAdLoadFail(error);
}

void ATInterstitialListener::OnAdPlayFailed(eng::AdKind, const std::string&, const eng::AdError& error) {
  owner_.onInterstitialAdFailedToShow(error);
}

void ATInterstitialListener::OnAdClosed(eng::AdKind, const std::string&, bool) { owner_.onInterstitialAdClose(); }

}  // namespace game
