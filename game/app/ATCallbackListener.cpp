/*
 * Passes rewarded video events on to the owner and keeps canreward, which tells whether the
 * current video has earned its reward. Only OnAdRewarded sets it here; a failed load, an opening
 * or a failed play clears it.
 */
#include "game/app/ATCallbackListener.h"

#include "game/app/vidoeScenes.h"

#include <spdlog/spdlog.h>

namespace game {

void ATCallbackListener::OnAdLoaded(eng::AdKind, const std::string& placement) {
  spdlog::debug("ad: rewarded video loaded ({})", placement);
}

void ATCallbackListener::OnAdLoadFailed(eng::AdKind, const std::string&, const eng::AdError& error) {
  canreward = false;
  owner_.onRewardedVideoAdLoadFail(error);
}

void ATCallbackListener::OnAdOpened(eng::AdKind, const std::string&) {
  // Cleared before the owner hears of the start, so a reward from an earlier video cannot count
  // for this one.
  canreward = false;
  owner_.onRewardedVideoAdPlayStart();
}

void ATCallbackListener::OnAdRewarded(const std::string&) {
  canreward = true;
}

void ATCallbackListener::OnAdPlayEnded(eng::AdKind, const std::string&) { owner_.onRewardedVideoAdPlayEnd(); }

void ATCallbackListener::OnAdPlayFailed(eng::AdKind, const std::string&, const eng::AdError& error) {
  canreward = false;
  owner_.onRewardedVideoAdPlayFail(error);
}

// Leaves canreward untouched, so the owner's close handler can still see the reward.
void ATCallbackListener::OnAdClosed(eng::AdKind, const std::string&, bool) { owner_.onRewardedVideoAdClosed(); }

void ATCallbackListener::OnAdClicked(eng::AdKind, const std::string& placement) {
  spdlog::debug("ad: rewarded video clicked ({})", placement);
}

}  // namespace game
