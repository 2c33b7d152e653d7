/*
 * Hands the ad network its settings, asks it for the player's location and starts it if both the
 * id and the key are set. It works on the facade's network, so AdFunctionScript must have been
 * given one before OnSceneLoaded runs; otherwise nothing happens.
 */
#include "game/app/AdSdkInitialiser.h"

#include "engine/services/AdMediation.h"
#include "game/app/AdFunctionScript.h"

#include <spdlog/spdlog.h>

namespace game {

namespace {

const char* ConsentName(eng::AdConsent c) {
  switch (c) {
    case eng::AdConsent::kPersonalised: return "personalised";
    case eng::AdConsent::kNonPersonalised: return "non-personalised";
    case eng::AdConsent::kUnknown: break;
  }
  return "unknown";
}

}  // namespace

void AdSdkInitialiser::OnSceneLoaded() {
  eng::AdMediation* ads = AdFunctionScript::Instance ? AdFunctionScript::Instance->network() : nullptr;
  if (!ads) return;
  eng::AdInitOptions options;
  options.channel = "AppStore";
  options.subChannel = "AppStore_sub";
  options.customData = {{"sdk_custom_key", "sdk_custom"}};
  if (!customPlacement.empty()) ads->SetPlacementCustomData(customPlacement, {{"placement_custom_key", "placement_custom"}});
  options.debugLog = true;
  const eng::AdConsent consent = ads->Consent();
  const bool eu = ads->IsEuTraffic();
  spdlog::info("ad: consent {}, EU traffic {}", ConsentName(consent), eu);
  // Asked before the id and key are checked, so the consent dialog can open even when the network
  // is not started. The answer reads the consent anew instead of using the value logged above.
  ads->RequestLocation([ads](bool inEu) {
    spdlog::info("ad: the player is {}in the EU", inEu ? "" : "not ");
    if (inEu && ads->Consent() == eng::AdConsent::kUnknown) ads->ShowConsentDialog();
  });
  if (appId.empty() || appKey.empty()) {
    spdlog::warn("ad: no app id or app key set; the ad network is not started");
    return;
  }
  options.appId = appId;
  options.appKey = appKey;
  ads->Initialise(options);
}

}  // namespace game
