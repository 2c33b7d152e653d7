#include "engine/render/ParticleBurst.h"

#include <cmath>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

namespace eng {

void ParticleBurst::Play() {
  playPending_ = false;
  if (!seeded_) {
    // Seeded from the object's id, not the world's generator: effects must not shift the game's draws.
    const ObjectId id = gameObject().id();
    system_ = ParticleSystem(id.index * 2654435761u + id.generation * 40503u + 1u);
    seeded_ = true;
  }
  ParticleBurstSettings s = settings;
  const glm::vec3 lossy = transform().lossyScale();
  const float k = scale * (std::abs(lossy.x) + std::abs(lossy.y) + std::abs(lossy.z)) / 3.0f;
  s.sizeMin *= k;
  s.sizeMax *= k;
  s.speedMin *= k;
  s.speedMax *= k;
  s.emitRadius *= k;
  s.gravity *= k;
  system_.Emit(s, transform().position());
}

void ParticleBurst::Stop() {
  playPending_ = false;
  system_.Clear();
}

void ParticleBurst::OnEnable() {
  // Before the first frame the owner may still be setting the burst up (it is enabled while being added
  // to an active object): Start makes the call.
  if (!firstFrameDone_) playPending_ = true;
  else if (playOnEnable) Play();
}

void ParticleBurst::OnDisable() { playPending_ = false; }

void ParticleBurst::Start() {
  firstFrameDone_ = true;
  if (playPending_ && playOnEnable) Play();
  playPending_ = false;
}

void ParticleBurst::Update() { system_.Update(unscaledTime ? time().unscaledDeltaTime : time().deltaTime); }

}  // namespace eng
