// SDL2 output, the silent device and the master mix (see AudioDevice.h).
#include "engine/audio/AudioDevice.h"

#include <SDL2/SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {
namespace {

constexpr float kKnee = 0.75f;
constexpr float kCeiling = 0.98f;

// Linear below the knee; above it a tanh curve that meets the line with equal slope and tends to the
// ceiling, just under full scale, so even a converter that rounds up never wraps.
inline float SoftClip(float x) {
  const float a = std::fabs(x);
  if (a <= kKnee) return x;
  const float over = (a - kKnee) / (kCeiling - kKnee);
  const float y = kKnee + (kCeiling - kKnee) * std::tanh(over);
  return x < 0.0f ? -y : y;
}

}  // namespace

AudioDevice::AudioDevice(int sampleRate, float masterVolume)
    : sampleRate_(sampleRate), masterVolume_(masterVolume) {}

std::unique_ptr<AudioDevice> AudioDevice::Open(const AudioDeviceOptions& options) {
  const int rate = std::clamp(options.sampleRate, 8000, 192000);
  const float master = std::isfinite(options.masterVolume) ? std::clamp(options.masterVolume, 0.0f, 1.0f) : 1.0f;
  std::unique_ptr<AudioDevice> device(new AudioDevice(rate, master));
  device->bufferFrames_ = std::clamp(options.bufferFrames, 64, 4096);
  if (!options.silent) device->StartOutput();
  return device;
}

void AudioDevice::OpenOutput() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    spdlog::warn("audio: no sound output ({}); continuing silent", SDL_GetError());
    return;
  }
  SDL_AudioSpec want{};
  want.freq = sampleRate_;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(bufferFrames_);
  want.callback = &AudioDevice::SdlCallback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to whatever the hardware wants, so the mixer always sees float
  // stereo at our rate.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    spdlog::warn("audio: cannot open the sound output ({}); continuing silent", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  sdlDevice_ = id;
  spdlog::info("audio: output open, {} Hz stereo, {} frame buffer", have.freq, have.samples);
  SDL_PauseAudioDevice(id, 0);
}

AudioDevice::~AudioDevice() {
  StopWaiting();
  if (sdlDevice_ != 0) {
    SDL_CloseAudioDevice(sdlDevice_);  // waits for a running callback to finish
    sdlDevice_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  std::lock_guard lock(mutex_);
  for (AudioSource* s : sources_) {
    std::lock_guard sourceLock(s->mutex_);
    s->device_ = nullptr;
  }
  sources_.clear();
}

void AudioDevice::Attach(AudioSource* source) {
  if (source == nullptr) return;
  AudioDevice* previous = nullptr;
  {
    std::lock_guard sourceLock(source->mutex_);
    previous = source->device_;
  }
  if (previous == this) return;
  if (previous != nullptr) previous->Detach(source);
  std::lock_guard lock(mutex_);
  {
    std::lock_guard sourceLock(source->mutex_);
    source->device_ = this;
  }
  sources_.push_back(source);
}

void AudioDevice::Detach(AudioSource* source) {
  if (source == nullptr) return;
  std::lock_guard lock(mutex_);
  const auto it = std::find(sources_.begin(), sources_.end(), source);
  if (it == sources_.end()) return;
  sources_.erase(it);
  std::lock_guard sourceLock(source->mutex_);
  source->device_ = nullptr;
}

void AudioDevice::Advance(double seconds) {
  if (!silent() || !(seconds > 0.0) || !std::isfinite(seconds)) return;
  pendingFrames_ += seconds * sampleRate_;
  // A huge step (a debugger pause, a bogus frame time) must not spin for minutes: a minute of playback is
  // more than any clip the game holds.
  pendingFrames_ = std::min(pendingFrames_, 60.0 * sampleRate_);
  std::lock_guard lock(mutex_);
  while (pendingFrames_ >= 1.0) {
    const int frames = static_cast<int>(std::min<double>(pendingFrames_, kScratchFrames));
    RenderLocked(scratch_.data(), frames);
    pendingFrames_ -= frames;
  }
}

void AudioDevice::Render(float* out, int frames) {
  if (out == nullptr || frames <= 0) return;
  std::lock_guard lock(mutex_);
  RenderLocked(out, frames);
}

void AudioDevice::RenderLocked(float* out, int frames) {
  std::memset(out, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
  for (AudioSource* s : sources_) s->MixInto(out, frames, sampleRate_);
  for (int i = 0; i < frames * 2; ++i) out[i] = SoftClip(out[i] * masterVolume_);
}

void AudioDevice::SdlCallback(void* user, Uint8* stream, int bytes) {
  auto* device = static_cast<AudioDevice*>(user);
  const int frames = bytes / static_cast<int>(2 * sizeof(float));
  device->Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace eng
