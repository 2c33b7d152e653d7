// Writes a clip as a 16-bit PCM WAV file, for listening to generated sounds and checking them with
// ordinary audio tools.
#pragma once

#include <filesystem>
#include <string>

#include "engine/audio/AudioClip.h"

namespace eng {

class WavFile {
 public:
  // Returns an empty string on success, else what went wrong. Samples beyond [-1, 1] are clamped.
  static std::string Save(const AudioClip& clip, const std::filesystem::path& path);
};

}  // namespace eng
