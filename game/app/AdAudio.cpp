/*
 * Switches the saved music setting off and on around an ad and has AudioManager apply it. The two
 * calls are joined by the mark in Prefs, so a second call of either in a row does nothing.
 */
#include "game/app/AdAudio.h"

#include "game/app/AudioManager.h"
#include "game/meta/Keys.h"
#include "game/meta/Prefs.h"

namespace game {

namespace {

void Reapply() {
  // Without an AudioManager only the settings change; its OnSceneLoaded reads them later.
  if (AudioManager::instance) AudioManager::instance->InitMusicAndSound();
}

}  // namespace

void AdAudio::MuteForAd() {
  if (Prefs::GetInt(keys::music) != 1) return;
  Prefs::SetInt(keys::fcn, 1);
  Prefs::SetInt(keys::music, 0);
  Reapply();
}

void AdAudio::RestoreAfterAd() {
  if (Prefs::GetInt(keys::fcn) != 1) return;
  Prefs::SetInt(keys::fcn, 0);
  Prefs::SetInt(keys::music, 1);
  Reapply();
}

}  // namespace game
