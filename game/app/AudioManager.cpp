/*
 * Plays music and effects through two sources, background and others, attached to one device.
 * Awake opens the device, OnSceneLoaded takes the clips from SoundBank and starts the music, and
 * Update advances the device and the combo window that OnMIX refills. Muting follows the music
 * switch in Prefs: code that changes it must call InitMusicAndSound afterwards, as SetMusic and
 * AdAudio do, or the change is not heard.
 */
#include "game/app/AudioManager.h"

#include <algorithm>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/app/SoundBank.h"
#include "game/core/GameManager.h"
#include "game/meta/Keys.h"
#include "game/meta/Prefs.h"

namespace game {

void AudioManager::Awake() {
  ProcessInstance::Awake();
  eng::AudioDeviceOptions options;
  options.silent = world().headless() || silentOutput;
  device_ = eng::AudioDevice::Open(options);
  device_->Attach(&background);
  device_->Attach(&others);
}

void AudioManager::OnDestroy() {
  ProcessInstance::OnDestroy();
  background.Stop();
  others.Stop();
}

void AudioManager::OnSceneLoaded() {
  BindInstance();
  const SoundBank& bank = SoundBank::Shared();
  au_click = bank.click;
  au_bombexplo = bank.bombexplo;
  au_Failed = bank.failed;
  au_createBox = bank.createbox;
  au_success = bank.success;
  au_mix1 = bank.mix;
  // On a later scene load the music keeps its clip, and the isPlaying check at the end keeps it
  // from being started over.
  if (!background.clip()) {
    background.SetClip(bank.music);
    background.SetLoop(true);
  }

  // Repair: the app was stopped while an ad had muted the sound; give the player the sound back.
  if (Prefs::GetInt(keys::fcn) == 1) {
    // Has to come before InitMusicAndSound, which reads keys::music and would otherwise apply the
    // ad's mute again.
    Prefs::SetInt(keys::fcn, 0);
    Prefs::SetInt(keys::music, 1);
    background.SetMute(false);
    others.SetMute(false);
    if (eng::Text* t = audioText.Get()) t->SetText(kMusicOn);
  }
  InitMusicAndSound();
  SetHapticLabel();
  if (!background.isPlaying()) background.Play();
}

void AudioManager::Update() {
  // Real time for the device, game time for the combo window below: at a time scale of 0 the sound
  // goes on while the window stands still.
  device_->Advance(time().unscaledDeltaTime);

  currentt -= time().deltaTime;
  if (currentt <= 0.0f) {
    continuousTime = false;
    currentt = 0.0f;
    // With -1 the next OnMIX starts at clip 0 again.
    currentindex = -1;
    if (GameManager* gm = GameManager::instance) {
      if (eng::GameObject* o = gm->lianxuObj.Get(); o && o->activeSelf()) o->SetActive(false);
    }
  } else {
    continuousTime = true;
  }
  // The share of the window still left; a coldTime of 0 gives an empty bar instead of a division
  // by zero.
  if (eng::UiImage* bar = fillimg.Get()) bar->SetFillAmount(coldTime > 0.0f ? currentt / coldTime : 0.0f);
}

void AudioManager::PlayOneShot(const eng::AudioClip* clip) {
  if (!clip) return;
  others.PlayOneShot(clip);
  lastOneShot_ = clip->name;
  // A ring buffer: recentCount_ only grows, and its remainder picks the slot, so a full buffer
  // overwrites its oldest entry.
  recent_[recentCount_ % kRecentOneShots] = {time().time, clip};
  ++recentCount_;
}

// Returns the oldest first. With room for 4 and 6 played, n is 4 and i runs from 2 to 5, which
// reads slots 2, 3, 0 and 1.
std::vector<AudioManager::OneShot> AudioManager::RecentOneShots() const {
  std::vector<OneShot> out;
  const std::size_t n = std::min(recentCount_, kRecentOneShots);
  for (std::size_t i = recentCount_ - n; i < recentCount_; ++i) out.push_back(recent_[i % kRecentOneShots]);
  return out;
}

void AudioManager::OnClickBtn() { PlayOneShot(au_click); }
void AudioManager::OnBombExplotion() { PlayOneShot(au_bombexplo); }
void AudioManager::OnGameOver() { PlayOneShot(au_Failed); }
void AudioManager::OnSuccess() { PlayOneShot(au_success); }
void AudioManager::OnCreateBox() { PlayOneShot(au_createBox); }

// Calls that follow before the window runs out step through the clips and then stay on the last:
// three clips play as 0, 1, 2, 2. Each call refills the window to coldTime. With no clips last is
// -1, so currentindex ends at -1 and nothing plays.
void AudioManager::OnMIX() {
  const int last = static_cast<int>(au_mix1.size()) - 1;
  currentindex = currentindex + 1 > last ? last : currentindex + 1;
  currentt = coldTime;
  if (currentindex >= 0) PlayOneShot(au_mix1[static_cast<std::size_t>(currentindex)]);
}

void AudioManager::SetMusic() {
  OnClickBtn();
  Prefs::Toggle(keys::music);
  InitMusicAndSound();
}

void AudioManager::SetHaptic() {
  OnClickBtn();
  Prefs::Toggle(keys::haptic);
  SetHapticLabel();
}

void AudioManager::InitMusicAndSound() {
  // Any stored value other than 1 counts as off.
  const bool on = Prefs::GetInt(keys::music) == 1;
  background.SetMute(!on);
  others.SetMute(!on);
  if (eng::Text* t = audioText.Get()) t->SetText(on ? kMusicOn : kMusicOff);
}

void AudioManager::SetHapticLabel() {
  if (eng::Text* t = hapticText.Get()) t->SetText(Prefs::GetInt(keys::haptic) == 1 ? kHapticOn : kHapticOff);
}

}  // namespace game
