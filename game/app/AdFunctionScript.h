// The ad facade: every ad request of the game goes through it. A feature asks for a rewarded video with its
// event index (ShowExpressRewardAd) and reads `neterror` a moment later to learn that none was ready; the
// reward itself is paid by the rewarded-video controller (vidoeScenes) through the feature's own reward
// operation. Interstitials are shown at transitions (ShowFullScreenVideoAd) and preloaded at every game
// reset. The facade never grants anything itself.
//
// It owns the ad network the controllers talk to (the local test network on the desktop, an SDK adapter on
// a phone), advances it once a frame on real time, so a time scale of 0 does not stop an ad, and keeps the
// log of every request for the report (its "ads" section).
#pragma once

#include "engine/runtime/ProcessInstance.h"
#include "game/app/AdRequestLog.h"
#include "game/core/SessionPart.h"

#include <memory>

namespace eng {
class AdMediation;
}

namespace game {

class AdFunctionScript : public eng::ProcessInstance<AdFunctionScript>, public SessionPart {
 public:
  // The facade's name for the process's instance.
  static inline AdFunctionScript*& Instance = instance;

  // Copied from the rewarded controller right after each request: true when no video was ready (or the one
  // shown failed to play).
  bool neterror = false;

  // A rewarded video for the feature's event index.
  void ShowExpressRewardAd(int index);
  // An interstitial at a transition.
  void ShowFullScreenVideoAd();
  // Both preload the interstitial.
  void LoadFullScreenVideoAdV();
  void LoadExpressFullScreenAdV();

  // The network the controllers use; null until the scene gives one.
  eng::AdMediation* network() const { return network_.get(); }
  void UseNetwork(std::unique_ptr<eng::AdMediation> network);
  AdRequestLog& requests() { return requests_; }
  const AdRequestLog& requests() const { return requests_; }

  void Update() override;

  // SessionPart: the report's "ads" section.
  const char* ReportSection() const override { return "ads"; }
  void Report(const GameManager& gm, nlohmann::json& out) const override;

 private:
  std::unique_ptr<eng::AdMediation> network_;
  AdRequestLog requests_;
};

}  // namespace game
