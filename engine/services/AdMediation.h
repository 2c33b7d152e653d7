// The ad mediation service as the game sees it: one interface over whichever SDK serves ads on a platform.
// Desktop builds use LocalAdNetwork; a phone build puts an adapter of its SDK behind the same calls.
//
// Threading: nothing is delivered from inside a call. Events are queued and handed to the listeners in
// Update, which the app calls once a frame on the main thread with the real (unscaled) frame time, so the
// game sees every callback on its own thread and never re-entrantly.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/services/AdListener.h"

namespace eng {

// Free-form key/value data handed to the SDK (custom data, load extras, reward settings).
using AdExtras = std::map<std::string, std::string>;

struct AdInitOptions {
  std::string appId;   // issued by the ad network; a setting
  std::string appKey;  // issued by the ad network; a setting, never logged
  std::string channel;
  std::string subChannel;
  AdExtras customData;  // SDK-wide custom data
  bool debugLog = false;
};

enum class AdConsent { kUnknown, kPersonalised, kNonPersonalised };

class AdMediation {
 public:
  virtual ~AdMediation() = default;

  // Starts the SDK. Loads before this fail with an error event.
  virtual void Initialise(const AdInitOptions& options) = 0;
  // Custom data attached to one placement's next loads and shows.
  virtual void SetPlacementCustomData(const std::string& placement, const AdExtras& data) = 0;
  // Rewarded-video settings for the SDK (reward name and amount and per-network entries).
  virtual void SetRewardedSettings(const AdExtras& settings) = 0;

  // Privacy state of the player as the SDK knows it, and the consent dialog.
  virtual AdConsent Consent() const = 0;
  virtual bool IsEuTraffic() const = 0;
  // Asks where the player is; `onResult(inEu)` runs later from Update.
  virtual void RequestLocation(std::function<void(bool inEu)> onResult) = 0;
  virtual void ShowConsentDialog() = 0;

  // One listener per ad kind; not owned, may be null; must outlive the network or be cleared.
  virtual void SetListener(AdKind kind, AdListener* listener) = 0;
  // Starts loading an ad for the placement unless one is loading or ready already.
  virtual void Load(AdKind kind, const std::string& placement, const AdExtras& extras = {}) = 0;
  virtual bool IsReady(AdKind kind, const std::string& placement) const = 0;
  // Shows the ready ad; without one, a play-failed event follows.
  virtual void Show(AdKind kind, const std::string& placement, const AdExtras& extras = {}) = 0;
  // True while an ad is on screen (from a successful Show until it is closed).
  virtual bool IsShowing() const = 0;

  // Advances the network by `realSeconds` and delivers the queued events.
  virtual void Update(double realSeconds) = 0;
};

}  // namespace eng
