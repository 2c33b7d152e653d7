/*
 * Polls the keyboard every frame and starts or stops a looping source to match, with its mute
 * copied from the audio manager.
 */
#include "game/app/StepSounds.h"

#include "engine/input/Input.h"
#include "engine/runtime/World.h"
#include "game/app/AudioManager.h"

namespace game {

namespace {
float Axis(const eng::Input& in, eng::Key minusA, eng::Key minusB, eng::Key plusA, eng::Key plusB) {
  float v = 0.0f;
  // Opposite keys cancel out: A and D held together give 0, which counts as standing still.
  if (in.GetKey(minusA) || in.GetKey(minusB)) v -= 1.0f;
  if (in.GetKey(plusA) || in.GetKey(plusB)) v += 1.0f;
  return v;
}
}  // namespace

float StepSounds::Horizontal() const {
  return Axis(eng::Input::Of(world()), eng::Key::A, eng::Key::Left, eng::Key::D, eng::Key::Right);
}

float StepSounds::Vertical() const {
  return Axis(eng::Input::Of(world()), eng::Key::S, eng::Key::Down, eng::Key::W, eng::Key::Up);
}

void StepSounds::Start() {
  source.SetLoop(true);
  if (AudioManager* audio = AudioManager::instance) {
    audio->device().Attach(&source);
    source.SetMute(audio->others.mute());
  }
}

void StepSounds::Update() {
  const bool moving = Horizontal() != 0.0f || Vertical() != 0.0f;
  // Read again each frame, so a switch flipped during the loop takes effect at once.
  if (AudioManager* audio = AudioManager::instance) source.SetMute(audio->others.mute());
  // The isPlaying checks limit Play and Stop to changes of state.
  if (moving && !source.isPlaying()) source.Play();
  else if (!moving && source.isPlaying()) source.Stop();
}

}  // namespace game
