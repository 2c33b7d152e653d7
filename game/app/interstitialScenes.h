// The interstitial controller: full-screen ads the game shows at a few transitions (the next level, a
// retry, a restart from the results, back to the menu after an offer). A ready one is shown with the game's
// sound muted; with none ready a load starts and nothing else happens. Its close (and a failed load or play)
// sets the time scale back to 1, brings back the sound the ad muted and lets the prop manager clean up.
// The first interstitial is loaded 4.5 s after the scene loads; every game reset preloads the next.
#pragma once

#include "engine/runtime/ProcessInstance.h"

#include <memory>
#include <string>

namespace eng {
class AdMediation;
struct AdError;
}  // namespace eng

namespace game {

class ATInterstitialListener;

class interstitialScenes : public eng::ProcessInstance<interstitialScenes> {
 public:
  static constexpr float kFirstLoadDelay = 4.5f;
  static constexpr const char* kLoadInterstitialAd = "loadInterstitialAd";

  // The interstitial placement issued by the ad network (a setting; the scene sets it).
  static inline std::string mPlacementId_interstitial_all;
  // The listener registered with the network, made by the first load.
  static inline ATInterstitialListener* callback = nullptr;

  eng::AdMediation* network() const;

  interstitialScenes();
  ~interstitialScenes() override;

  void Start() override;
  void OnDestroy() override;

  void loadInterstitialAd();
  void showInterstitialAd();

  // The listener's events.
  void onInterstitialAdClose();
  void onInterstitialAdLoadFail(const eng::AdError& error);
  void onInterstitialAdFailedToShow(const eng::AdError& error);

 private:
  // Time scale 1, the sound the ad muted back, the prop manager's clean-up.
  void AfterAd();
  void Settle(const char* outcome);

  std::unique_ptr<ATInterstitialListener> listener_;
  int requestId_ = -1;  // the interstitial on screen in the facade's log
};

}  // namespace game
