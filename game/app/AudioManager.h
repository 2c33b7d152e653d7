// The game's sounds: background music and one-shot effects on two sources, the one sound switch ("music"
// mutes or unmutes both), the vibration switch's label, and the merge-combo window that scoring reads.
//
// Every merge plays the next note of a rising ladder and reopens the combo window (`coldTime`, 2 s); while
// the window is open `continuousTime` is true and the next merge counts as a combo merge. When it runs
// out the ladder starts again at its first note and the combo display of the controller is hidden.
//
// The manager owns the sound output: a real SDL device in a window, a silent one headless (which still
// plays, so tests can ask what sounds). Clips come from SoundBank (generated content).
#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/ProcessInstance.h"
#include "engine/runtime/Handle.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Text;
class UiImage;
}  // namespace eng

namespace game {

class AudioManager : public eng::ProcessInstance<AudioManager> {
 public:
  // Set before the scene is built to keep a windowed run off the speakers (screenshot captures, which
  // step frames faster than real time). Headless runs are always silent.
  static inline bool silentOutput = false;

  static constexpr const char* kMusicOn = "音乐-开";
  static constexpr const char* kMusicOff = "音乐-关";
  static constexpr const char* kHapticOn = "振动-开";
  static constexpr const char* kHapticOff = "振动-关";

  eng::AudioSource background;  // music
  eng::AudioSource others;      // one-shot effects
  const eng::AudioClip* au_click = nullptr;
  const eng::AudioClip* au_bombexplo = nullptr;
  const eng::AudioClip* au_Failed = nullptr;
  const eng::AudioClip* au_createBox = nullptr;
  const eng::AudioClip* au_success = nullptr;
  std::vector<const eng::AudioClip*> au_mix1;  // merge notes, rising along a combo

  float coldTime = 2.0f;    // combo window, seconds
  float currentt = 0.0f;    // time left in the window
  int currentindex = -1;    // last merge note of the combo; -1 once the window has closed
  bool continuousTime = false;
  eng::Ref<eng::UiImage> fillimg;  // combo timer bar
  eng::Ref<eng::Text> audioText, hapticText;

  void Awake() override;
  void OnDestroy() override;
  // The scene-load step (after the first-run values are in): clips, the start-up repair of a sound left
  // muted by an ad, the switches and their labels, and the music.
  void OnSceneLoaded();
  void Update() override;

  void OnClickBtn();
  void OnBombExplotion();
  void OnGameOver();
  void OnSuccess();
  void OnCreateBox();
  void OnMIX();

  // Buttons.
  void SetMusic();
  void SetHaptic();
  // Applies "music" to both sources and the label.
  void InitMusicAndSound();

  eng::AudioDevice& device() { return *device_; }
  // Name of the clip of the last one-shot played (for reports and tests); empty before any.
  const std::string& lastOneShot() const { return lastOneShot_; }
  // The last one-shots played, oldest first (at most kRecentOneShots), with the game time they started.
  static constexpr std::size_t kRecentOneShots = 8;
  struct OneShot {
    double time = 0.0;
    const eng::AudioClip* clip = nullptr;
  };
  std::vector<OneShot> RecentOneShots() const;

 private:
  void PlayOneShot(const eng::AudioClip* clip);
  void SetHapticLabel();

  std::unique_ptr<eng::AudioDevice> device_;
  std::string lastOneShot_;
  // A ring of the recent one-shots: no allocation per sound.
  std::array<OneShot, kRecentOneShots> recent_{};
  std::size_t recentCount_ = 0;
};

}  // namespace game
