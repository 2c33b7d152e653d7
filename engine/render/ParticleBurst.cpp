#include "engine/render/ParticleBurst.h"

#include <cmath>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

namespace eng {

void ParticleBurst::Play() {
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

void ParticleBurst::OnEnable() {
  if (playOnEnable) Play();
}

void ParticleBurst::Update() { system_.Update(unscaledTime ? time().unscaledDeltaTime : time().deltaTime); }

}  // namespace eng
