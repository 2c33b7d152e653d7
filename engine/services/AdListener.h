// What an ad network tells the game about one kind of ad, always on the main thread (from the network's
// Update). Every event names the ad kind and the placement it concerns. Default bodies do nothing, so a
// listener overrides only what it reacts to.
#pragma once

#include <string>

namespace eng {

enum class AdKind {
  kRewarded,      // a video the player asks for; pays a reward when watched to its end
  kInterstitial,  // a full-screen ad shown at a transition; pays nothing
};

const char* AdKindName(AdKind kind);

struct AdError {
  int code = 0;
  std::string message;
};

class AdListener {
 public:
  virtual ~AdListener() = default;

  // An ad for the placement finished loading and is ready to show.
  virtual void OnAdLoaded(AdKind /*kind*/, const std::string& /*placement*/) {}
  // A load ended without an ad (no fill, network error, not initialised).
  virtual void OnAdLoadFailed(AdKind /*kind*/, const std::string& /*placement*/, const AdError& /*error*/) {}
  // The ad is on screen and playing.
  virtual void OnAdOpened(AdKind /*kind*/, const std::string& /*placement*/) {}
  // Rewarded only: the video reached its reward point.
  virtual void OnAdRewarded(const std::string& /*placement*/) {}
  // The video played to its end (the close button is offered now).
  virtual void OnAdPlayEnded(AdKind /*kind*/, const std::string& /*placement*/) {}
  // A show did not start or broke off; no reward and no close event follow.
  virtual void OnAdPlayFailed(AdKind /*kind*/, const std::string& /*placement*/, const AdError& /*error*/) {}
  // The player closed the ad. rewardEarned: the reward point was reached before closing (always false for
  // interstitials).
  virtual void OnAdClosed(AdKind /*kind*/, const std::string& /*placement*/, bool /*rewardEarned*/) {}
  virtual void OnAdClicked(AdKind /*kind*/, const std::string& /*placement*/) {}
};

}  // namespace eng
