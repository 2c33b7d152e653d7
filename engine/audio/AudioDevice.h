// The sound output: mixes every attached AudioSource into one stereo float stream.
//
// Windowed, it opens the SDL2 audio output and mixes in SDL's callback thread. Headless (or when no
// output can be opened) it is a silent device: nothing is heard, but each Advance(frame time) mixes that
// much playback into a scratch buffer and throws it away, so clips end, loops wrap and isPlaying tells the
// truth in tests and bots exactly as it would with speakers.
//
// The mix is summed in float, then passed through a soft clipper (linear up to 0.75, then a tanh knee
// that never exceeds 0.98), so a pile of simultaneous merges saturates gently instead of cracking.
// Nothing allocates while mixing.
//
// In a page, browsers keep sound locked until the player touches the page (or clicks, or presses a key),
// so the output opens at that first gesture, through SDL's Web Audio back-end; until then the device is
// silent as above, so playback keeps time.
#pragma once

#include <SDL2/SDL_audio.h>

#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioSource.h"

namespace eng {

struct AudioDeviceOptions {
  bool silent = false;     // headless: never touch the sound hardware
  int sampleRate = 48000;  // mixing rate; clips at other rates are resampled
  int bufferFrames = 512;  // SDL buffer size (about 10 ms at 48 kHz)
  float masterVolume = 1.0f;
};

class AudioDevice {
 public:
  // Opens the output. When an SDL output was asked for but cannot be opened, logs why and returns a
  // silent device, so the game runs on with no sound. Never returns null.
  static std::unique_ptr<AudioDevice> Open(const AudioDeviceOptions& options = {});

  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool silent() const { return sdlDevice_ == 0; }
  int sampleRate() const { return sampleRate_; }

  // A source plays through at most one device; attaching it here detaches it from any other.
  void Attach(AudioSource* source);
  void Detach(AudioSource* source);

  // Silent device: mixes and discards `seconds` of playback (fractions of a frame carry over to the
  // next call). A real output advances on its own, so this does nothing there.
  void Advance(double seconds);

  // Mixes `frames` interleaved stereo frames of every attached source into `out` (overwriting it).
  // The SDL callback calls this; tests and offline tools may call it on a silent device.
  void Render(float* out, int frames);

  // Page: the player's first gesture opens the output of the device waiting for it.
  static void OpenAtGesture();

 private:
  AudioDevice(int sampleRate, float masterVolume);
  // Opens the SDL output now (desktop) or at the page's first gesture (AudioDevice.web.cpp).
  void StartOutput();
  void StopWaiting();  // a device gone before that gesture
  void OpenOutput();
  static void SdlCallback(void* user, Uint8* stream, int bytes);
  void RenderLocked(float* out, int frames);

  static constexpr int kScratchFrames = 1024;

  int sampleRate_;
  float masterVolume_;
  int bufferFrames_ = 512;
  SDL_AudioDeviceID sdlDevice_ = 0;
  std::mutex mutex_;  // guards sources_ and serialises mixing
  std::vector<AudioSource*> sources_;
  double pendingFrames_ = 0.0;
  std::array<float, kScratchFrames * 2> scratch_{};
};

}  // namespace eng
