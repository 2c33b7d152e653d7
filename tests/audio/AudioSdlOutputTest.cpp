// The real SDL output path, through SDL's "dummy" driver (present everywhere, no sound hardware needed):
// the device mixes on SDL's callback thread while the main thread starts and stops sounds.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioDevice.h"

namespace {

TEST(AudioSdlOutput, MixesOnTheCallbackThread) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto device = eng::AudioDevice::Open({.silent = false, .sampleRate = 48000, .bufferFrames = 256});
  ASSERT_NE(device, nullptr);
  if (device->silent()) GTEST_SKIP() << "SDL has no dummy audio driver here";

  eng::AudioClip clip;
  clip.name = "tone";
  clip.samples.assign(48000 / 5, 0.25f);  // 0.2 s
  eng::AudioSource source;
  device->Attach(&source);
  source.PlayOneShot(&clip);
  EXPECT_TRUE(source.isPlaying());
  // Advance does nothing on a real output: the callback thread alone moves playback on.
  device->Advance(10.0);
  const auto start = std::chrono::steady_clock::now();
  while (source.isPlaying() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    // Hammer the source from this thread while the callback mixes it.
    source.SetVolume(0.5f);
    source.SetMute(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(source.isPlaying()) << "the clip never finished: the callback does not mix";
  EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100)) << "played faster than real time";
  device.reset();  // closing waits for the callback; the source is left unattached
  source.PlayOneShot(&clip);
}

}  // namespace
