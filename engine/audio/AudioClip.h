// A sound held in memory as float PCM: what generated content produces and what audio sources play.
// Samples are interleaved by channel (L R L R ... for stereo) in [-1, 1]. A clip is immutable while any
// source plays it; whoever owns it (the content library) keeps it alive for as long as it may be played.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace eng {

struct AudioClip {
  std::string name;
  int sampleRate = 48000;
  int channels = 1;  // 1 or 2
  std::vector<float> samples;

  std::size_t FrameCount() const {
    return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
  }
  double Seconds() const { return sampleRate > 0 ? static_cast<double>(FrameCount()) / sampleRate : 0.0; }
  bool Empty() const { return FrameCount() == 0 || sampleRate <= 0 || channels < 1 || channels > 2; }
};

}  // namespace eng
