// Writes most of the settings store's first-run values and counts whole minutes of play.
//
// The first-run values go in when the scene loads (OnSceneLoaded, run by the scene builder before any other
// component's load step, see docs/persisted-state.md), each group guarded by a key that is absent only on
// a fresh install, so a second launch changes nothing. The counter adds scaled frame time, so a game paused
// at time scale 0 does not count; after 30 stored minutes `maxTime` is set for good (the skin shop reads it).
#pragma once

#include "engine/runtime/Component.h"

namespace game {

class SaveManager : public eng::Component {
 public:
  static constexpr int kMinutesForMaxTime = 30;

  float currenttime = 0.0f;  // seconds towards the next whole minute
  bool maxTime = false;

  void OnSceneLoaded();
  void Update() override;
};

}  // namespace game
