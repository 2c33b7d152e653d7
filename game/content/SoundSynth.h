// The game's sounds, synthesised at start instead of shipped as files: a button click, the new-cube pop,
// a rising ladder of merge notes (major pentatonic, so any run of merges sounds like a little tune), the
// success fanfare, the failure phrase, the bomb explosion and a light background loop.
//
// Everything is made from a few well-shaped voices (mallet FM bells, an FM electric piano, a soft brass
// tone, a sine kick, filtered noise) with proper envelopes, an echo and a small stereo reverb. Every clip
// is stereo at the requested rate, DC-free, normalised to a fixed peak below full scale and faded at its
// end. The music loop is exactly four bars and wraps its reverb tail onto its start, so it loops without
// a seam.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace game {

class SoundSynth {
 public:
  static constexpr int kMergeNotes = 10;

  // Clip names: "click", "createbox", "mix0" ... "mix9", "success", "failed", "bombexplo", "music".
  static const std::vector<std::string>& Names();

  // Renders the named clip; an unknown name gives an empty clip.
  static eng::AudioClip Make(std::string_view name, int sampleRate = 48000);

  // Frequency in Hz of merge note `index` (0-based), for tests and tuning.
  static double MergeNoteHz(int index);
};

}  // namespace game
