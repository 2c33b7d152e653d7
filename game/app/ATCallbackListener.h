// The listener the rewarded-video controller registers with the ad network. It keeps whether the video in
// flight has reached its reward point (`canreward`) and hands every event on to vidoeScenes.
#pragma once

#include "engine/services/AdListener.h"

namespace game {

class vidoeScenes;

class ATCallbackListener final : public eng::AdListener {
 public:
  explicit ATCallbackListener(vidoeScenes& owner) : owner_(owner) {}

  bool canreward = false;  // the video in flight reached its reward point

  void OnAdLoaded(eng::AdKind kind, const std::string& placement) override;
  void OnAdLoadFailed(eng::AdKind kind, const std::string& placement, const eng::AdError& error) override;
  void OnAdOpened(eng::AdKind kind, const std::string& placement) override;
  void OnAdRewarded(const std::string& placement) override;
  void OnAdPlayEnded(eng::AdKind kind, const std::string& placement) override;
  void OnAdPlayFailed(eng::AdKind kind, const std::string& placement, const eng::AdError& error) override;
  void OnAdClosed(eng::AdKind kind, const std::string& placement, bool rewardEarned) override;
  void OnAdClicked(eng::AdKind kind, const std::string& placement) override;

 private:
  vidoeScenes& owner_;
};

}  // namespace game
