// Synthesised sounds: every clip exists, is sane in level (no clipping, no DC, not silent), the music
// loops without a seam, and the merge ladder climbs in pitch.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/content/ContentLibrary.h"
#include "game/content/SoundSynth.h"

namespace {

// Energy of the mono mix at `hz` over frames [from, to) (Goertzel).
double Energy(const eng::AudioClip& c, double hz, std::size_t from, std::size_t to) {
  const double w = 2.0 * std::numbers::pi * hz / c.sampleRate;
  const double k = 2.0 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (std::size_t i = from; i < to && i < c.FrameCount(); ++i) {
    const double x = 0.5 * (c.samples[2 * i] + c.samples[2 * i + 1]);
    const double s0 = x + k * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return s1 * s1 + s2 * s2 - k * s1 * s2;
}

// The strongest semitone between C4 and C8 in the first 150 ms: the note the ear hears.
int DominantNote(const eng::AudioClip& c) {
  const std::size_t to = static_cast<std::size_t>(0.15 * c.sampleRate);
  int best = 0;
  double bestEnergy = -1;
  for (int note = 60; note <= 108; ++note) {
    const double e = Energy(c, 440.0 * std::pow(2.0, (note - 69) / 12.0), 0, to);
    if (e > bestEnergy) {
      bestEnergy = e;
      best = note;
    }
  }
  return best;
}

class ContentClips : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { lib_ = new game::ContentLibrary(); }
  static void TearDownTestSuite() {
    delete lib_;
    lib_ = nullptr;
  }
  static game::ContentLibrary* lib_;
};
game::ContentLibrary* ContentClips::lib_ = nullptr;

TEST_F(ContentClips, EveryClipIsSaneInLevel) {
  const auto& names = game::ContentLibrary::ClipNames();
  for (const char* needed : {"click", "createbox", "success", "failed", "bombexplo", "music", "mix0"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end()) << needed;
  }
  for (const std::string& name : names) {
    const eng::AudioClip* c = lib_->Clip(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_EQ(c->name, name);
    EXPECT_EQ(c->channels, 2) << name;
    EXPECT_EQ(c->sampleRate, 48000) << name;
    EXPECT_GT(c->Seconds(), 0.05) << name;
    EXPECT_LT(c->Seconds(), 12.0) << name;
    double peak = 0, sum = 0, sq = 0;
    for (float v : c->samples) {
      ASSERT_TRUE(std::isfinite(v)) << name;
      peak = std::max(peak, static_cast<double>(std::fabs(v)));
      sum += v;
      sq += static_cast<double>(v) * v;
    }
    const double n = static_cast<double>(c->samples.size());
    EXPECT_LT(peak, 0.9) << name << " peaks too close to full scale";
    EXPECT_GT(peak, 0.3) << name << " is too quiet";
    EXPECT_GT(std::sqrt(sq / n), 0.02) << name << " is nearly silent";
    EXPECT_LT(std::fabs(sum / n), 1e-3) << name << " has a DC offset";
    // One-shots end in silence (no click when they stop by themselves).
    if (name != "music") {
      EXPECT_LT(std::fabs(c->samples[c->samples.size() - 1]), 1e-3) << name;
    }
    EXPECT_EQ(lib_->Clip(name), c) << "clips are made once";
  }
}

TEST_F(ContentClips, MusicLoopsWithoutASeam) {
  const eng::AudioClip* m = lib_->Clip("music");
  ASSERT_NE(m, nullptr);
  EXPECT_NEAR(m->Seconds(), 10.0, 1e-3) << "four bars at 96 bpm";
  // Across the wrap the waveform moves no more than it does between any two neighbouring samples.
  double maxStep = 0;
  for (std::size_t i = 2; i < m->samples.size(); ++i) maxStep = std::max(maxStep, static_cast<double>(std::fabs(m->samples[i] - m->samples[i - 2])));
  const std::size_t last = m->samples.size() - 2;
  EXPECT_LE(std::fabs(m->samples[0] - m->samples[last]), maxStep);
  EXPECT_LE(std::fabs(m->samples[1] - m->samples[last + 1]), maxStep);
}

TEST_F(ContentClips, MergeLadderRisesInPitch) {
  ASSERT_GE(game::SoundSynth::kMergeNotes, 8);
  int previous = 0;
  for (int i = 0; i < game::SoundSynth::kMergeNotes; ++i) {
    const eng::AudioClip* c = lib_->Clip("mix" + std::to_string(i));
    ASSERT_NE(c, nullptr) << i;
    const int note = DominantNote(*c);
    const double expected = 69 + 12 * std::log2(game::SoundSynth::MergeNoteHz(i) / 440.0);
    EXPECT_NEAR(note, expected, 0.5) << "mix" << i << " sounds at the wrong pitch";
    EXPECT_GT(note, previous) << "mix" << i << " does not climb";
    previous = note;
  }
}

TEST_F(ContentClips, UnknownNamesGiveNull) {
  for (const char* name : {"", "mix", "mix10", "mix01", "mix-1", "Music", "click2"}) {
    EXPECT_EQ(lib_->Clip(name), nullptr) << name;
  }
}

TEST(ContentClipRates, ClipsFollowTheRequestedRate) {
  const eng::AudioClip a = game::SoundSynth::Make("click", 44100);
  const eng::AudioClip b = game::SoundSynth::Make("click", 48000);
  EXPECT_EQ(a.sampleRate, 44100);
  EXPECT_NEAR(a.Seconds(), b.Seconds(), 1e-3);
}

}  // namespace
