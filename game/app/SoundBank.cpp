/*
 * Builds one clip for each sound name and exposes plain pointers to them, while the bank keeps
 * ownership.
 */
#include "game/app/SoundBank.h"

#include "game/content/SoundSynth.h"

#include <string>

namespace game {

const SoundBank& SoundBank::Shared() {
  static const SoundBank bank;
  return bank;
}

SoundBank::SoundBank() {
  auto make = [this](const std::string& name) {
    // Each clip has its own allocation, so pointers already handed out survive when owned_ grows.
    owned_.push_back(std::make_unique<eng::AudioClip>(SoundSynth::Make(name)));
    return owned_.back().get();
  };
  click = make("click");
  createbox = make("createbox");
  success = make("success");
  failed = make("failed");
  bombexplo = make("bombexplo");
  music = make("music");
  for (int i = 0; i < SoundSynth::kMergeNotes; ++i) mix.push_back(make("mix" + std::to_string(i)));
}

}  // namespace game
