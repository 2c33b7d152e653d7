// The audio manager in the real scene, through the silent output (which mixes like speakers would): the
// merge-sound ladder and its 2 s combo window, the one sound switch (nothing audible with "music" 0), the
// start-up repair of a sound an ad left muted, switch labels; haptics through the one entry and its
// switch; the screen class; the step sounds.
#include "GameFixture.h"

#include "engine/input/InputSystem.h"
#include "engine/runtime/GameObject.h"
#include "engine/services/RecordingHaptics.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/app/AudioManager.h"
#include "game/app/Device.h"
#include "game/app/ModeManager.h"
#include "game/app/StepSounds.h"
#include "game/meta/Prefs.h"
#include "game/scene/GameScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <cmath>
#include <vector>

namespace game::test {
namespace {

// Loudest sample of the next `seconds` of the scene's sound output.
float Peak(AudioManager& audio, double seconds) {
  std::vector<float> buffer(static_cast<std::size_t>(seconds * 48000.0) * 2);
  audio.device().Render(buffer.data(), static_cast<int>(buffer.size() / 2));
  float peak = 0.0f;
  for (float s : buffer) peak = std::max(peak, std::abs(s));
  return peak;
}

// The scene loaded on a store that holds `preset` (as a previous run left it).
struct Launched {
  std::unique_ptr<eng::SettingsStore> store = eng::SettingsStore::OpenMemory();
  std::unique_ptr<eng::World> world;
  int Key(const char* k) const { return store->GetInt(k); }
  ~Launched() {
    world.reset();
    Prefs::Bind(nullptr);
  }
};

std::unique_ptr<Launched> LaunchWith(std::initializer_list<std::pair<const char*, int>> preset) {
  auto l = std::make_unique<Launched>();
  for (const auto& [k, v] : preset) l->store->SetInt(k, v);
  Prefs::Bind(l->store.get());
  l->world = std::make_unique<eng::World>(eng::WorldOptions{.seed = 1, .headless = true});
  GameScene::Build(*l->world, RepoSettings());
  l->world->StepFrames(1);
  return l;
}

TEST(MergeLadder, ClimbsWithQuickMergesStaysOnTheLastNoteAndRestartsAfterAPause) {
  GameFixture g;
  AudioManager& audio = *AudioManager::instance;
  const int notes = static_cast<int>(audio.au_mix1.size());
  ASSERT_GE(notes, 2);
  for (int i = 0; i < notes + 3; ++i) {
    audio.OnMIX();
    const int expected = std::min(i, notes - 1);
    EXPECT_EQ(audio.currentindex, expected);
    EXPECT_EQ(audio.lastOneShot(), "mix" + std::to_string(expected));
    g.StepSeconds(1.5f);
    EXPECT_TRUE(audio.continuousTime);
  }
  g.StepSeconds(2.0f);
  EXPECT_FALSE(audio.continuousTime);
  EXPECT_EQ(audio.currentindex, -1);
  audio.OnMIX();
  EXPECT_EQ(audio.lastOneShot(), "mix0");
}

TEST(MergeLadder, TheTimerBarShowsTheWindowLeft) {
  GameFixture g;
  AudioManager& audio = *AudioManager::instance;
  ASSERT_TRUE(audio.fillimg.Get());
  audio.OnMIX();
  g.StepSeconds(0.5f);
  EXPECT_NEAR(audio.fillimg.Get()->fillAmount(), 0.75f, 0.01f);
  g.StepSeconds(1.6f);
  EXPECT_FLOAT_EQ(audio.fillimg.Get()->fillAmount(), 0.0f);
}

TEST(MergeLadder, RealMergesPlayTheLadder) {
  GameFixture g;
  g.StartEndless();
  AudioManager& audio = *AudioManager::instance;
  CellBox& a = g.PlaceCube(2, {0.0f, 0.0f, -30.0f});
  g.gm().CreatNewCube(4, a.transform(), false);
  EXPECT_EQ(audio.lastOneShot(), "mix0");
  CellBox& b = g.PlaceCube(2, {6.0f, 0.0f, -30.0f});
  g.gm().CreatNewCube(8, b.transform(), false);
  EXPECT_EQ(audio.lastOneShot(), "mix1");
}

TEST(SoundSwitch, WithMusicOffNothingIsHeard) {
  {
    GameFixture g;  // fresh install: "music" 1
    AudioManager& audio = *AudioManager::instance;
    audio.OnBombExplotion();
    EXPECT_GT(Peak(audio, 0.2), 0.05f);
    EXPECT_EQ(audio.audioText.Get()->text, "音乐-开");
  }
  auto g = LaunchWith({{"music", 0}});
  AudioManager& audio = *AudioManager::instance;
  EXPECT_TRUE(audio.background.mute());
  EXPECT_TRUE(audio.others.mute());
  EXPECT_EQ(audio.audioText.Get()->text, "音乐-关");
  EXPECT_TRUE(audio.background.isPlaying());  // muted, not stopped: it comes back in place
  audio.OnBombExplotion();
  audio.OnMIX();
  audio.OnClickBtn();
  EXPECT_EQ(Peak(audio, 0.3), 0.0f);
}

TEST(SoundSwitch, TheButtonTogglesFromAnyValue) {
  auto g = LaunchWith({{"music", 7}, {"haptic", 0}});
  AudioManager& audio = *AudioManager::instance;
  EXPECT_TRUE(audio.others.mute());  // anything but 1 is off
  EXPECT_EQ(audio.hapticText.Get()->text, "振动-关");
  audio.SetMusic();
  EXPECT_EQ(g->Key("music"), 1);
  EXPECT_FALSE(audio.others.mute());
  EXPECT_EQ(audio.audioText.Get()->text, "音乐-开");
  EXPECT_EQ(audio.lastOneShot(), "click");
  audio.SetMusic();
  EXPECT_EQ(g->Key("music"), 0);
  EXPECT_TRUE(audio.background.mute());
  audio.SetHaptic();
  EXPECT_EQ(g->Key("haptic"), 1);
  EXPECT_EQ(audio.hapticText.Get()->text, "振动-开");
}

TEST(SoundSwitch, AStartAfterAnAdKilledTheAppUnmutes) {
  auto g = LaunchWith({{"music", 0}, {"fcn", 1}});
  AudioManager& audio = *AudioManager::instance;
  EXPECT_EQ(g->Key("fcn"), 0);
  EXPECT_EQ(g->Key("music"), 1);
  EXPECT_FALSE(audio.background.mute());
  EXPECT_FALSE(audio.others.mute());
  EXPECT_EQ(audio.audioText.Get()->text, "音乐-开");
  audio.OnSuccess();
  EXPECT_GT(Peak(audio, 0.2), 0.05f);
}

TEST(Haptics, OnlyThroughTheSwitch) {
  eng::RecordingHaptics out;
  ModeManager::BindHaptics(&out);
  {
    GameFixture g;
    ModeManager& mode = *ModeManager::instance;
    mode.HapTic(1);
    mode.HapTic(2);
    mode.HapTic(3);
    mode.HapTic(9);
    EXPECT_EQ(out.pulses(eng::HapticStrength::kLight), 1);
    EXPECT_EQ(out.pulses(eng::HapticStrength::kMedium), 1);
    EXPECT_EQ(out.pulses(eng::HapticStrength::kStrong), 2);

    // A merge pulses once, lightly.
    g.StartEndless();
    out.Clear();
    CellBox& a = g.PlaceCube(2, {0.0f, 0.0f, -30.0f});
    g.gm().CreatNewCube(4, a.transform(), false);
    EXPECT_EQ(out.pulses(), 1);
    EXPECT_EQ(out.pulses(eng::HapticStrength::kLight), 1);

    // Off: nothing, whatever strength is asked for.
    out.Clear();
    g.store().SetInt("haptic", 0);
    for (int h : {0, 1, 2, 3, 100, -5}) mode.HapTic(h);
    CellBox& b = g.PlaceCube(2, {6.0f, 0.0f, -30.0f});
    g.gm().CreatNewCube(8, b.transform(), false);
    g.store().SetInt("haptic", 2);
    mode.HapTic(1);
    EXPECT_EQ(out.pulses(), 0);
  }
  ModeManager::BindHaptics(nullptr);
}

TEST(ScreenClass, FromTheVirtualScreen) {
  struct Case {
    int w, h, index;
    bool small;
  };
  const Case cases[] = {
      {1080, 2340, 1, false},  // 9:19.5, ratio 2.17
      {1080, 1920, 2, false},  // 9:16, 1.78
      {1536, 2048, 3, false},  // 3:4 tablet
      {720, 1560, 1, true},
      {799, 1600, 2, true},
      {800, 1500, 2, false},
  };
  for (const Case& c : cases) {
    SceneSettings s = RepoSettings();
    s.screenWidth = c.w;
    s.screenHeight = c.h;
    GameFixture g(s);
    EXPECT_EQ(Device::instance->deviceIndex, c.index) << c.w << "x" << c.h;
    EXPECT_EQ(Device::instance->smallScreen, c.small) << c.w << "x" << c.h;
  }
}

TEST(StepSounds, PlaysWhileAnAxisIsHeld) {
  GameFixture g;
  eng::GameObject& o = g.world().CreateObject("Walker");
  auto& steps = o.AddComponent<StepSounds>();
  steps.source.SetClip(AudioManager::instance->au_click);
  g.StepFrames(2);
  EXPECT_FALSE(steps.source.isPlaying());
  auto& input = eng::InputSystem::Of(g.world());
  input.PushKey(eng::Key::Left, true);
  g.StepFrames(2);
  EXPECT_EQ(steps.Horizontal(), -1.0f);
  EXPECT_TRUE(steps.source.isPlaying());
  input.PushKey(eng::Key::W, true);
  input.PushKey(eng::Key::Left, false);
  g.StepFrames(2);
  EXPECT_TRUE(steps.source.isPlaying());
  input.PushKey(eng::Key::W, false);
  g.StepFrames(2);
  EXPECT_FALSE(steps.source.isPlaying());
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// The HUD pieces are real UI: laid out on the canvas, drawn from what the game writes, and the switches
// are buttons that work by a press at their screen position.
TEST(Hud, ScoreAndSwitchesAreOnScreenAndTheSwitchesWork) {
  GameFixture g;
  g.StartEndless();
  eng::UiSystem& ui = eng::UiSystem::Of(g.world());
  g.StepFrames(1);
  ui.Layout();
  std::map<std::string, std::string> shown;
  for (eng::Text* t : ui.VisibleTexts()) shown[t->gameObject().name()] = t->text;
  EXPECT_EQ(shown["currentSourceText"], "0<size=30>分</size>");
  EXPECT_EQ(shown["bestSourceText"], "<color=#FFE900>最佳:0</color>");
  EXPECT_EQ(shown["audioText"], "音乐-开");
  EXPECT_EQ(shown["hapticText"], "振动-开");
  EXPECT_EQ(shown.count("lianxuText"), 0u);  // the combo group waits for a combo

  const auto at = ui.LocateObject("audioBtn");
  ASSERT_TRUE(at.has_value());
  EXPECT_GT(at->x, 0.0f);
  EXPECT_GT(at->y, 2340.0f / 2.0f);  // top half of the screen
  auto& input = eng::InputSystem::Of(g.world());
  input.PushMouseButton(0, true, *at);
  g.StepFrames(1);
  input.PushMouseButton(0, false, *at);
  g.StepFrames(2);
  EXPECT_EQ(g.Key("music"), 0);
  EXPECT_TRUE(AudioManager::instance->others.mute());
  ui.Layout();
  for (eng::Text* t : ui.VisibleTexts()) shown[t->gameObject().name()] = t->text;
  EXPECT_EQ(shown["audioText"], "音乐-关");
}

}  // namespace
}  // namespace game::test
