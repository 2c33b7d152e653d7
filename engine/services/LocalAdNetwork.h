// The desktop build's own ad network, for playing and testing every ad path without an SDK or a network.
//
// A load takes a configurable time and then makes the placement ready. A shown ad is a full-screen
// presentation (drawn by an AdPresenter) with a countdown; when it reaches zero a rewarded video has
// earned its reward and the close button appears. Closing before that (PressClose while the countdown
// runs, e.g. the back key) closes without reward. Options make the network never have an ad ready, fail
// every load or fail every show, per ad kind, so the game's handling of each failure can be exercised.
//
// Time is whatever the caller passes to Update (real seconds), so tests drive it frame by frame.
#pragma once

#include <memory>

#include "engine/services/AdMediation.h"
#include "engine/services/AdPresenter.h"

namespace eng {

struct LocalAdBehaviour {
  double loadSeconds = 0.5;    // time from Load to loaded
  double showSeconds = 15.0;   // countdown of a shown ad
  bool noAdReady = false;      // loads never finish: nothing is ever ready, no event is sent
  bool failLoad = false;       // every load ends in a load-failed event
  bool failPlay = false;       // every show of a ready ad ends in a play-failed event
};

struct LocalAdNetworkOptions {
  LocalAdBehaviour rewarded{0.5, 15.0};
  LocalAdBehaviour interstitial{0.5, 5.0};
  AdConsent consent = AdConsent::kPersonalised;
  bool euTraffic = false;
};

class LocalAdNetwork final : public AdMediation {
 public:
  // `presenter` is not owned; null uses a LogAdPresenter.
  explicit LocalAdNetwork(const LocalAdNetworkOptions& options = {}, AdPresenter* presenter = nullptr);
  ~LocalAdNetwork() override;
  LocalAdNetwork(const LocalAdNetwork&) = delete;
  LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

  // Takes effect for loads and shows started afterwards.
  void SetOptions(const LocalAdNetworkOptions& options);
  const LocalAdNetworkOptions& options() const;
  void SetPresenter(AdPresenter* presenter);
  // The panel's close button. Before the countdown has ended this closes without a reward.
  void PressClose();

  void Initialise(const AdInitOptions& options) override;
  void SetPlacementCustomData(const std::string& placement, const AdExtras& data) override;
  void SetRewardedSettings(const AdExtras& settings) override;
  AdConsent Consent() const override;
  bool IsEuTraffic() const override;
  void RequestLocation(std::function<void(bool inEu)> onResult) override;
  void ShowConsentDialog() override;
  void SetListener(AdKind kind, AdListener* listener) override;
  void Load(AdKind kind, const std::string& placement, const AdExtras& extras = {}) override;
  bool IsReady(AdKind kind, const std::string& placement) const override;
  void Show(AdKind kind, const std::string& placement, const AdExtras& extras = {}) override;
  bool IsShowing() const override;
  void Update(double realSeconds) override;

  // Error codes of the events this network sends.
  enum ErrorCode {
    kNotInitialised = 1,
    kNoFill = 2,
    kNotReady = 3,
    kAlreadyShowing = 4,
    kPlaybackFailed = 5,
  };

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
