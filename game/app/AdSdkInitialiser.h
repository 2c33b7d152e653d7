// Starts the ad network when the scene loads, with the calls an ad SDK expects in their order: the sales
// channel and sub-channel, the SDK-wide custom data, the custom data of the game's third placement, debug
// logging, the privacy state (only logged), the location request (whose answer opens the consent dialog for
// a player in the EU whose consent is unknown), and last the start itself with the app id and app key.
//
// The ids and the key are settings issued by the ad network (data/scene.json, "ads"); the key is never
// written to a log. Without an app id the network is not started and every load fails.
#pragma once

#include "engine/runtime/Component.h"

#include <string>

namespace game {

class AdSdkInitialiser : public eng::Component {
 public:
  std::string appId;            // 14 characters: a lowercase letter and 13 lowercase hexadecimal digits
  std::string appKey;           // 32 lowercase hexadecimal digits
  std::string customPlacement;  // the third placement, given fixed custom data

  // Runs the initialiser calls on the facade's network.
  void OnSceneLoaded();
};

}  // namespace game
