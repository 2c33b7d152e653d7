// The clips the audio manager plays, synthesised once per process from the game's generated content and
// shared by every scene built in it (tests build many). Made on first use; thread-safe; never null clips
// for the names below.
#pragma once

#include "engine/audio/AudioClip.h"

#include <memory>
#include <vector>

namespace game {

class SoundBank {
 public:
  static const SoundBank& Shared();

  const eng::AudioClip* click = nullptr;
  const eng::AudioClip* createbox = nullptr;
  const eng::AudioClip* success = nullptr;
  const eng::AudioClip* failed = nullptr;
  const eng::AudioClip* bombexplo = nullptr;
  const eng::AudioClip* music = nullptr;
  std::vector<const eng::AudioClip*> mix;  // the merge ladder, lowest note first

 private:
  SoundBank();
  std::vector<std::unique_ptr<eng::AudioClip>> owned_;
};

}  // namespace game
