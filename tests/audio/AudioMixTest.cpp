// The mixer through a silent device: playback positions, loops, stops, mute, one-shots, resampling and
// the soft clipper, checked on the rendered samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"

namespace {

constexpr int kRate = 48000;

eng::AudioClip Sine(double seconds, double hz, float amplitude, int rate = kRate, int channels = 1) {
  eng::AudioClip c;
  c.name = "sine";
  c.sampleRate = rate;
  c.channels = channels;
  const auto frames = static_cast<std::size_t>(seconds * rate);
  for (std::size_t i = 0; i < frames; ++i) {
    const float v = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / rate));
    for (int ch = 0; ch < channels; ++ch) c.samples.push_back(v);
  }
  return c;
}

eng::AudioClip Constant(double seconds, float value) {
  eng::AudioClip c;
  c.name = "dc";
  c.sampleRate = kRate;
  c.samples.assign(static_cast<std::size_t>(seconds * kRate), value);
  return c;
}

struct Fixture : ::testing::Test {
  std::unique_ptr<eng::AudioDevice> device = eng::AudioDevice::Open({.silent = true, .sampleRate = kRate});
  eng::AudioSource source;
  void SetUp() override { device->Attach(&source); }

  std::vector<float> Render(int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    device->Render(out.data(), frames);
    return out;
  }
  static float Peak(const std::vector<float>& v) {
    float p = 0.0f;
    for (float x : v) p = std::max(p, std::fabs(x));
    return p;
  }
  // Largest jump between consecutive left-channel samples.
  static float MaxStep(const std::vector<float>& v, float previous = 0.0f) {
    float m = 0.0f;
    for (std::size_t i = 0; i < v.size(); i += 2) {
      m = std::max(m, std::fabs(v[i] - previous));
      previous = v[i];
    }
    return m;
  }
};

TEST_F(Fixture, SilentDeviceAdvancesPlaybackByFrameTime) {
  const eng::AudioClip clip = Sine(0.5, 440, 0.5f);
  source.SetClip(&clip);
  EXPECT_FALSE(source.isPlaying());
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  for (int i = 0; i < 16; ++i) device->Advance(1.0 / 64);  // 0.25 s of frames
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.25, 1e-3);
  for (int i = 0; i < 17; ++i) device->Advance(1.0 / 64);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.time(), 0.0);
}

TEST_F(Fixture, LoopWrapsAndPlayRestarts) {
  const eng::AudioClip clip = Sine(0.2, 220, 0.3f);
  source.SetClip(&clip);
  source.SetLoop(true);
  source.Play();
  device->Advance(0.5);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.1, 1e-3);
  source.Play();
  EXPECT_NEAR(source.time(), 0.0, 1e-9);
  source.SetLoop(false);  // the running loop ends at its next end
  device->Advance(0.25);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(Fixture, ClipsAtOtherRatesKeepTheirDuration) {
  const eng::AudioClip slow = Sine(0.5, 440, 0.5f, 24000, 2);
  source.PlayOneShot(&slow);
  device->Advance(0.49);
  EXPECT_TRUE(source.isPlaying());
  device->Advance(0.02);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(Fixture, OneShotStartAndStopDoNotClick) {
  // A clip that starts at full level is the worst case: without a ramp the first sample would jump.
  const eng::AudioClip dc = Constant(1.0, 0.5f);
  source.PlayOneShot(&dc);
  const std::vector<float> start = Render(480);
  EXPECT_LT(std::fabs(start[0]), 0.01f);
  EXPECT_LT(MaxStep(start), 0.02f);
  EXPECT_NEAR(start.back(), 0.5f, 1e-4);  // fully faded in after 10 ms

  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  const std::vector<float> stop = Render(480);
  EXPECT_LT(MaxStep(stop, start.back()), 0.01f);
  EXPECT_EQ(stop.back(), 0.0f);  // silent within 5 ms

  // Stopping a sine mid-wave: the fade keeps the steps within what the sine itself makes.
  const eng::AudioClip sine = Sine(1.0, 1000, 0.5f);
  source.PlayOneShot(&sine);
  const std::vector<float> before = Render(1000);
  const float sineStep = MaxStep(before);
  source.Stop();
  EXPECT_LE(MaxStep(Render(1000), before[before.size() - 2]), sineStep * 1.05f);
}

TEST_F(Fixture, MuteSilencesButPlaybackGoesOn) {
  const eng::AudioClip clip = Sine(1.0, 440, 0.5f);
  source.SetClip(&clip);
  source.SetLoop(true);
  source.SetMute(true);
  source.Play();
  Render(480);  // the gain glides to zero within 10 ms
  EXPECT_EQ(Peak(Render(4800)), 0.0f);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.11, 1e-3);
  source.SetMute(false);
  const std::vector<float> back = Render(4800);
  EXPECT_NEAR(Peak(back), 0.5f, 0.01f);
  EXPECT_LT(MaxStep(back, 0.0f), 0.1f);  // unmuting glides, no jump
}

TEST_F(Fixture, VolumeScalesAndIsClamped) {
  const eng::AudioClip clip = Sine(1.0, 440, 0.5f);
  source.SetVolume(0.5f);
  source.PlayOneShot(&clip);
  Render(960);
  EXPECT_NEAR(Peak(Render(4800)), 0.25f, 0.005f);
  source.SetVolume(7.0f);
  EXPECT_EQ(source.volume(), 1.0f);
  source.SetVolume(std::nanf(""));
  EXPECT_EQ(source.volume(), 0.0f);
}

TEST_F(Fixture, ManyLoudOneShotsSaturateSoftly) {
  const eng::AudioClip loud = Sine(1.0, 300, 0.9f);
  for (int i = 0; i < 20; ++i) source.PlayOneShot(&loud);
  const std::vector<float> out = Render(4800);
  EXPECT_LT(Peak(out), 1.0f);
  EXPECT_GT(Peak(out), 0.9f);
  // Below the knee the mix is untouched.
  source.Stop();
  Render(960);
  const eng::AudioClip quiet = Sine(1.0, 300, 0.3f);
  source.PlayOneShot(&quiet);
  Render(960);
  EXPECT_NEAR(Peak(Render(4800)), 0.3f, 1e-3);
}

TEST_F(Fixture, IgnoresMissingClipsAndSurvivesEitherDestructionOrder) {
  source.PlayOneShot(nullptr);
  eng::AudioClip empty;
  source.PlayOneShot(&empty);
  source.SetClip(&empty);
  source.Play();
  EXPECT_FALSE(source.isPlaying());

  const eng::AudioClip clip = Sine(1.0, 440, 0.5f);
  {
    eng::AudioSource shortLived;
    device->Attach(&shortLived);
    shortLived.PlayOneShot(&clip);
  }
  device->Advance(0.1);  // the destroyed source detached itself

  auto other = eng::AudioDevice::Open({.silent = true});
  other->Attach(&source);  // moves the source over
  source.PlayOneShot(&clip);
  device->Advance(2.0);
  EXPECT_TRUE(source.isPlaying());
  other.reset();  // the source outlives its device and is simply unattached
  source.PlayOneShot(&clip);
  EXPECT_TRUE(source.isPlaying());
}

}  // namespace
