// Voice bookkeeping and the per-voice mixing loop of an audio source (see AudioSource.h).
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"

namespace eng {
namespace {

// These are the times for a full run between 0 and 1. MixVoice turns them into per-frame steps, so
// at 48000 Hz a fade-in spans 96 device frames and a fade-out 240.
constexpr double kFadeInSeconds = 0.002;
constexpr double kFadeOutSeconds = 0.005;
constexpr double kGainGlideSeconds = 0.010;
constexpr double kClipTailSeconds = 0.002;  // a non-looping clip is faded over its last 2 ms

// Every voice must start with a clip that passes this test, because MixVoice wraps by the clip's
// length and indexes its samples without checking for an empty clip.
bool Playable(const AudioClip* clip) { return clip != nullptr && !clip->Empty(); }

}  // namespace

AudioSource::~AudioSource() {
  // The mixer holds the device's lock when it takes mutex_ in MixInto. The pointer is therefore
  // copied out and Detach called with mutex_ released, so that the two locks are not taken in
  // opposite orders.
  AudioDevice* device = nullptr;
  {
    std::lock_guard lock(mutex_);
    device = device_;
  }
  if (device != nullptr) device->Detach(this);
}

void AudioSource::SetClip(const AudioClip* clip) {
  std::lock_guard lock(mutex_);
  clip_ = clip;
}
const AudioClip* AudioSource::clip() const {
  std::lock_guard lock(mutex_);
  return clip_;
}
void AudioSource::SetLoop(bool loop) {
  std::lock_guard lock(mutex_);
  loop_ = loop;
  // The change reaches a main clip that is already playing: with looping switched off it runs on
  // to its end and stops there. Voices that are fading out keep their setting.
  for (Voice& v : main_) {
    if (v.clip != nullptr && !v.stopping) v.loop = loop;
  }
}
bool AudioSource::loop() const {
  std::lock_guard lock(mutex_);
  return loop_;
}
void AudioSource::SetMute(bool mute) {
  std::lock_guard lock(mutex_);
  mute_ = mute;
}
bool AudioSource::mute() const {
  std::lock_guard lock(mutex_);
  return mute_;
}
void AudioSource::SetVolume(float volume) {
  std::lock_guard lock(mutex_);
  // NaN would pass through clamp unchanged and spoil the gliding gain for good, so a non-finite
  // volume counts as silence.
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}
float AudioSource::volume() const {
  std::lock_guard lock(mutex_);
  return volume_;
}

// The caller must hold mutex_. The fade starts at 0 so that MixVoice ramps the voice up, and the
// rising order number is what lets PlayOneShot find the oldest voice.
void AudioSource::StartVoice(Voice& voice, const AudioClip* clip, float gain, bool loop) {
  voice.clip = clip;
  voice.position = 0.0;
  voice.gain = gain;
  voice.loop = loop;
  voice.stopping = false;
  voice.fade = 0.0f;
  voice.order = nextOrder_++;
}

void AudioSource::Play() {
  std::lock_guard lock(mutex_);
  // Both main voices are told to stop before the new one starts, so at most one main voice is ever
  // not stopping. With no playable clip set, Play therefore just fades out the main clip.
  for (Voice& v : main_) {
    if (v.clip != nullptr) v.stopping = true;
  }
  if (!Playable(clip_)) return;
  // Prefer a free slot; otherwise take the one that has faded furthest.
  Voice* slot = &main_[0];
  for (Voice& v : main_) {
    if (v.clip == nullptr) {
      slot = &v;
      break;
    }
    if (v.fade < slot->fade) slot = &v;
  }
  StartVoice(*slot, clip_, 1.0f, loop_);
}

void AudioSource::Stop() {
  std::lock_guard lock(mutex_);
  for (Voice& v : main_) {
    if (v.clip != nullptr) v.stopping = true;
  }
  for (Voice& v : oneShots_) {
    if (v.clip != nullptr) v.stopping = true;
  }
}

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale) {
  if (!Playable(clip)) return;
  // The negated isfinite test also turns away NaN, which the comparison with zero would let
  // through.
  if (!std::isfinite(volumeScale) || volumeScale <= 0.0f) return;
  std::lock_guard lock(mutex_);
  int sounding = 0;
  Voice* oldest = nullptr;
  Voice* free = nullptr;
  Voice* quietest = nullptr;  // the stopping voice closest to silence, reused only when every slot is busy
  for (Voice& v : oneShots_) {
    if (v.clip == nullptr) {
      if (free == nullptr) free = &v;
      continue;
    }
    if (v.stopping) {
      if (quietest == nullptr || v.fade < quietest->fade) quietest = &v;
      continue;
    }
    ++sounding;
    if (oldest == nullptr || v.order < oldest->order) oldest = &v;
  }
  // With 12 one-shots sounding, the oldest starts to fade and the new one takes its place in the
  // count. The array has 16 slots, so the fading voices have four to finish in.
  if (sounding >= kMaxOneShots && oldest != nullptr) oldest->stopping = true;
  Voice* slot = free != nullptr ? free : (quietest != nullptr ? quietest : oldest);
  if (slot == nullptr) return;
  StartVoice(*slot, clip, std::min(volumeScale, 4.0f), false);
}

bool AudioSource::isPlaying() const {
  std::lock_guard lock(mutex_);
  for (const Voice& v : main_) {
    if (v.clip != nullptr && !v.stopping) return true;
  }
  for (const Voice& v : oneShots_) {
    if (v.clip != nullptr && !v.stopping) return true;
  }
  return false;
}

// The first main voice that is not stopping is the only one, see Play. Its position counts clip
// frames, so frame 22050 of a 44100 Hz clip reads 0.5 s, whatever the device rate.
double AudioSource::time() const {
  std::lock_guard lock(mutex_);
  for (const Voice& v : main_) {
    if (v.clip != nullptr && !v.stopping) return v.position / v.clip->sampleRate;
  }
  return 0.0;
}

void AudioSource::MixInto(float* out, int frames, int deviceRate) {
  if (frames <= 0 || deviceRate <= 0) return;
  std::lock_guard lock(mutex_);
  const float target = mute_ ? 0.0f : volume_;
  // This is the furthest the gain may move in one block. At 48000 Hz a block of 240 frames allows
  // 0.5, so going from full volume to mute takes two such blocks.
  const float maxMove = static_cast<float>(frames / (kGainGlideSeconds * deviceRate));
  const float gain0 = currentGain_;
  const float gain1 = gain0 + std::clamp(target - gain0, -maxMove, maxMove);
  // The gain moves on even when no voice sounds, and all voices of the block share the same ramp
  // from gain0 to gain1.
  currentGain_ = gain1;
  for (Voice& v : main_) {
    if (v.clip != nullptr) MixVoice(v, out, frames, deviceRate, gain0, gain1);
  }
  for (Voice& v : oneShots_) {
    if (v.clip != nullptr) MixVoice(v, out, frames, deviceRate, gain0, gain1);
  }
}

// Adds one voice into the stereo buffer, reading the clip at its own rate with linear interpolation.
// The voice keeps advancing at zero gain (mute), so positions stay true.
void AudioSource::MixVoice(Voice& voice, float* out, int frames, int deviceRate, float gain0, float gain1) {
  const AudioClip& clip = *voice.clip;
  const std::size_t count = clip.FrameCount();
  const double length = static_cast<double>(count);
  // Clip frames advanced per device frame: a 24000 Hz clip on a 48000 Hz device moves by 0.5.
  const double step = static_cast<double>(clip.sampleRate) / deviceRate;
  const float fadeInStep = static_cast<float>(1.0 / (kFadeInSeconds * deviceRate));
  const float fadeOutStep = static_cast<float>(1.0 / (kFadeOutSeconds * deviceRate));
  const double tail = kClipTailSeconds * clip.sampleRate;
  const float* data = clip.samples.data();
  const bool stereo = clip.channels == 2;
  const float gainStep = (gain1 - gain0) / static_cast<float>(frames);

  double pos = voice.position;
  float fade = voice.fade;
  for (int i = 0; i < frames; ++i) {
    // The end is tested before reading, so i0 below is always a valid frame. Freeing the voice
    // here skips the write-back at the bottom, which is harmless because StartVoice resets both
    // values.
    if (pos >= length) {
      if (!voice.loop) {
        voice.clip = nullptr;
        return;
      }
      // Taking the remainder keeps the fractional overshoot, so a loop does not drift: with a
      // length of 100, position 100.5 becomes 0.5.
      pos = std::fmod(pos, length);
    }
    // The fade-out begins from the current fade, so a voice stopped halfway through its fade-in
    // falls from 0.5 without a jump.
    if (voice.stopping) {
      fade -= fadeOutStep;
      if (fade <= 0.0f) {
        voice.clip = nullptr;
        return;
      }
    } else if (fade < 1.0f) {
      fade = std::min(1.0f, fade + fadeInStep);
    }
    const std::size_t i0 = static_cast<std::size_t>(pos);
    std::size_t i1 = i0 + 1;
    // Past the last frame, a loop blends towards its first frame to make the seam smooth, while a
    // voice that ends repeats its last frame.
    if (i1 >= count) i1 = voice.loop ? 0 : i0;
    const float frac = static_cast<float>(pos - static_cast<double>(i0));
    float env = fade * voice.gain * (gain0 + gainStep * static_cast<float>(i));
    if (!voice.loop) {
      const double left = length - pos;
      // The envelope falls linearly to zero over the tail, so a clip whose last sample is not zero
      // still ends without a click.
      if (left < tail) env *= static_cast<float>(left / tail);
    }
    float l = 0.0f;
    float r = 0.0f;
    if (stereo) {
      l = data[i0 * 2] + (data[i1 * 2] - data[i0 * 2]) * frac;
      r = data[i0 * 2 + 1] + (data[i1 * 2 + 1] - data[i0 * 2 + 1]) * frac;
    } else {
      l = r = data[i0] + (data[i1] - data[i0]) * frac;
    }
    out[2 * i] += l * env;
    out[2 * i + 1] += r * env;
    pos += step;
  }
  voice.position = pos;
  voice.fade = fade;
}

}  // namespace eng
