// One playing "speaker" of the game: a main clip (music, a loop, or one sound restarted by Play) plus any
// number of overlapping fire-and-forget one-shots, under one volume and one mute switch.
//
// The main thread calls the operations below; the audio device mixes the source on its own thread. Every
// operation therefore takes the source's small lock, and the mixer only reads what they set. Starts and
// stops are never abrupt: a voice fades in over 2 ms and out over 5 ms, and volume and mute changes glide
// over 10 ms, so nothing clicks. Mute silences the output but playback goes on (a muted loop is still at
// the right place when unmuted).
//
// A source plays only while attached to an AudioDevice (AudioDevice::Attach). Clips are borrowed: the
// caller keeps them alive while they may play.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>

#include "engine/audio/AudioClip.h"

namespace eng {

class AudioDevice;

class AudioSource {
 public:
  // At most this many one-shots sound at once; a new one beyond it fades out the oldest.
  static constexpr int kMaxOneShots = 12;

  AudioSource() = default;
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  void SetClip(const AudioClip* clip);  // takes effect at the next Play
  const AudioClip* clip() const;
  void SetLoop(bool loop);
  bool loop() const;
  void SetMute(bool mute);
  bool mute() const;
  void SetVolume(float volume);  // clamped to [0, 1]
  float volume() const;

  // Starts the main clip from its beginning (a playing main clip is faded out and restarted).
  void Play();
  // Stops the main clip and every one-shot (each fades out over a few milliseconds).
  void Stop();
  // Plays a clip once on top of whatever sounds, scaled by volumeScale; ignores a null or empty clip.
  void PlayOneShot(const AudioClip* clip, float volumeScale = 1.0f);

  // True while the main clip or any one-shot is audible-or-muted playing (not once Stop was called).
  bool isPlaying() const;
  // Playback position of the main clip in seconds (0 when it is not playing).
  double time() const;

  // Mixer side: adds `frames` stereo frames of this source into `out` at `deviceRate`. Called by the
  // device with its lock held; allocates nothing.
  void MixInto(float* out, int frames, int deviceRate);

 private:
  friend class AudioDevice;

  struct Voice {
    const AudioClip* clip = nullptr;  // null: free
    double position = 0.0;            // in clip frames
    float gain = 1.0f;
    bool loop = false;
    bool stopping = false;    // fading out; no longer counted as playing
    float fade = 0.0f;        // start/stop envelope in [0, 1]
    std::uint64_t order = 0;  // start order, for retiring the oldest
  };

  void StartVoice(Voice& voice, const AudioClip* clip, float gain, bool loop);
  static void MixVoice(Voice& voice, float* out, int frames, int deviceRate, float gain0, float gain1);

  mutable std::mutex mutex_;
  AudioDevice* device_ = nullptr;  // set by AudioDevice::Attach under its lock
  const AudioClip* clip_ = nullptr;
  bool loop_ = false;
  bool mute_ = false;
  float volume_ = 1.0f;
  float currentGain_ = 1.0f;  // gliding towards mute ? 0 : volume
  std::uint64_t nextOrder_ = 1;
  // Two slots for the main clip so a restart can fade the old one out while the new one fades in.
  std::array<Voice, 2> main_{};
  std::array<Voice, kMaxOneShots + 4> oneShots_{};
};

}  // namespace eng
