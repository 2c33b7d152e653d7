// A burst of particles at its object: plays when the object becomes active (so hiding and showing the
// object replays it), and on Play(). Particles live in world space, so moving the object later does not
// drag the ones already flying.
//
// The first play waits for the burst's first frame (Start), so whoever adds it can still place it, change
// its settings or turn playOnEnable off:
//   auto& b = obj.AddComponent<eng::ParticleBurst>(settings);
//   b.playOnEnable = false;   // plays only on Play()
// A Play() or Stop() before that first frame replaces the automatic first play.
#pragma once

#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Component.h"

namespace eng {

class ParticleBurst : public Component {
 public:
  ParticleBurst() = default;
  explicit ParticleBurst(ParticleBurstSettings s) : settings(std::move(s)) {}

  ParticleBurstSettings settings;
  bool playOnEnable = true;
  bool unscaledTime = false;  // keep moving while the game is paused
  float scale = 1.0f;         // multiplies the object's world scale for sizes and speeds

  void Play();
  void Stop();
  bool IsAlive() const { return system_.AliveCount() > 0; }
  const ParticleSystem& System() const { return system_; }

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  ParticleSystem system_;
  bool seeded_ = false;
  bool firstFrameDone_ = false;  // Start has run: enabling plays at once
  bool playPending_ = false;     // enabled before its first frame; Start decides
};

}  // namespace eng
