// The listener the interstitial controller registers with the ad network: the close, the failed load and
// the failed play are handed on to interstitialScenes; the rest is logged.
#pragma once

#include "engine/services/AdListener.h"

namespace game {

class interstitialScenes;

class ATInterstitialListener final : public eng::AdListener {
 public:
  explicit ATInterstitialListener(interstitialScenes& owner) : owner_(owner) {}

  void OnAdLoaded(eng::AdKind kind, const std::string& placement) override;
  void OnAdLoadFailed(eng::AdKind kind, const std::string& placement, const eng::AdError& error) override;
  void OnAdPlayFailed(eng::AdKind kind, const std::string& placement, const eng::AdError& error) override;
  void OnAdClosed(eng::AdKind kind, const std::string& placement, bool rewardEarned) override;

 private:
  interstitialScenes& owner_;
};

}  // namespace game
