// Footstep-like sound of a moving object: its own audio source plays (looping its clip) while the
// horizontal or vertical input axis is held (A/D or the left/right arrows, W/S or up/down) and stops as
// soon as both are released. The source sounds through the audio manager's output, under the sound switch.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/runtime/Component.h"

namespace game {

class StepSounds : public eng::Component {
 public:
  eng::AudioSource source;

  // The two axes as the keyboard gives them: -1, 0 or 1.
  float Horizontal() const;
  float Vertical() const;

  void Start() override;
  void Update() override;
};

}  // namespace game
