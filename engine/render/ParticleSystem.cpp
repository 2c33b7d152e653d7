/*
 * Simulates short-lived particles on the CPU and supplies ready-made settings for three kinds of
 * burst. Emit turns one settings value into many particles, copying gravity, drag and shape into
 * each, so bursts with different settings can share a system. Update then moves the particles and
 * removes those past their life. The particle list stays in order of birth, which Emit relies on
 * when it drops the oldest.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace eng {

float Particle::Alpha() const {
  const float t = std::clamp(age / life, 0.0f, 1.0f);
  // Quick fade-in, long fade-out: bursts pop instead of blinking on.
  const float in = std::min(1.0f, t * 12.0f);
  // The squared t holds the fade back: from alpha 1 to 0, half way through life still gives 1 -
  // 0.25 = 0.75. The fade-in is over at t = 1/12.
  return (startAlpha + (endAlpha - startAlpha) * t * t) * in;
}

ParticleBurstSettings ParticleBurstSettings::MergeFlash(const glm::vec4& colour, float scale) {
  ParticleBurstSettings s;
  s.count = 26;
  s.colours = {colour, glm::mix(colour, glm::vec4(1.0f), 0.6f), {1.0f, 1.0f, 0.9f, 1.0f}};
  s.sizeMin = 0.35f * scale;
  s.sizeMax = 0.9f * scale;
  s.sizeEndFactor = 0.1f;
  s.speedMin = 3.0f * scale;
  s.speedMax = 9.0f * scale;
  s.lifeMin = 0.25f;
  s.lifeMax = 0.55f;
  s.gravity = {0, -6.0f, 0};
  s.drag = 3.0f;
  s.emitRadius = 0.4f * scale;
  s.shape = ParticleShape::Sparkle;
  s.additive = false;  // covers: reads on light floors too
  return s;
}

ParticleBurstSettings ParticleBurstSettings::Explosion(float scale) {
  ParticleBurstSettings s;
  s.count = 60;
  s.colours = {{1.0f, 0.78f, 0.2f, 1.0f}, {1.0f, 0.45f, 0.1f, 1.0f}, {0.95f, 0.2f, 0.1f, 1.0f}, {1, 0.95f, 0.7f, 1}};
  s.sizeMin = 0.8f * scale;
  s.sizeMax = 2.2f * scale;
  s.sizeEndFactor = 1.8f;
  s.speedMin = 4.0f * scale;
  s.speedMax = 16.0f * scale;
  s.lifeMin = 0.35f;
  s.lifeMax = 0.9f;
  s.gravity = {0, 2.0f, 0};  // hot smoke rises
  s.drag = 4.0f;
  s.emitRadius = 0.6f * scale;
  s.shape = ParticleShape::Glow;
  s.additive = false;  // a fireball, not just light: visible over bright floors
  return s;
}

ParticleBurstSettings ParticleBurstSettings::Celebration(float scale) {
  ParticleBurstSettings s;
  s.count = 120;
  s.colours = {{1.0f, 0.32f, 0.42f, 1}, {1.0f, 0.8f, 0.2f, 1}, {0.3f, 0.85f, 0.45f, 1},
               {0.25f, 0.65f, 1.0f, 1}, {0.75f, 0.45f, 1.0f, 1}, {1, 1, 1, 1}};
  s.colourEndAlpha = 0.0f;
  s.sizeMin = 0.35f * scale;
  s.sizeMax = 0.7f * scale;
  s.sizeEndFactor = 0.9f;
  s.speedMin = 10.0f * scale;
  s.speedMax = 22.0f * scale;
  s.lifeMin = 1.4f;
  s.lifeMax = 2.4f;
  s.gravity = {0, -14.0f, 0};
  s.drag = 1.6f;
  s.direction = {0, 1, 0};
  s.spreadDegrees = 40.0f;
  s.spinMax = 10.0f;
  s.shape = ParticleShape::Confetti;
  s.additive = false;
  return s;
}

float ParticleSystem::Range(float a, float b) {
  if (b < a) std::swap(a, b);
  // The swap accepts bounds in either order, and nextafter lets b itself be drawn, since the
  // distribution excludes its upper end.
  return std::uniform_real_distribution<float>(a, std::nextafter(b, b + 1.0f))(rng_);
}

void ParticleSystem::Emit(const ParticleBurstSettings& s, const glm::vec3& origin) {
  const int count = std::clamp(s.count, 0, static_cast<int>(maxParticles));
  if (count == 0 || s.colours.empty()) return;
  // Drop the oldest particles to make room.
  const std::size_t room = maxParticles - std::min(maxParticles, particles_.size());
  if (static_cast<std::size_t>(count) > room) {
    // New particles go to the back, so the front holds the oldest. With a limit of 4096, 4090
    // alive and 24 to add, room is 6 and 18 are erased.
    particles_.erase(particles_.begin(), particles_.begin() + static_cast<std::ptrdiff_t>(count - room));
  }
  glm::vec3 axis = glm::length(s.direction) > 1e-6f ? glm::normalize(s.direction) : glm::vec3(0, 1, 0);
  // A helper nearly parallel to the axis would make the cross product almost zero and its
  // normalisation useless, so steep axes use x instead.
  const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 side = glm::normalize(glm::cross(axis, helper));
  const glm::vec3 side2 = glm::cross(axis, side);
  // Drawing z evenly between this cosine and 1 spreads directions evenly over the cone's cap. 180
  // degrees gives -1 and so the whole sphere; 40 degrees gives about 0.77.
  const float cosSpread = std::cos(glm::radians(std::clamp(s.spreadDegrees, 0.0f, 180.0f)));
  std::uniform_int_distribution<std::size_t> pickColour(0, s.colours.size() - 1);
  for (int i = 0; i < count; ++i) {
    Particle p;
    // Uniform direction inside the cone around `axis`.
    const float z = Range(cosSpread, 1.0f);
    const float phi = Range(0.0f, 6.2831853f);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const glm::vec3 dir = axis * z + side * (r * std::cos(phi)) + side2 * (r * std::sin(phi));
    p.position = origin + dir * Range(0.0f, s.emitRadius);
    p.velocity = dir * Range(s.speedMin, s.speedMax);
    p.colour = s.colours[pickColour(rng_)];
    p.startAlpha = p.colour.a;
    p.endAlpha = s.colourEndAlpha * p.colour.a;
    p.startSize = Range(s.sizeMin, s.sizeMax);
    p.endSize = p.startSize * s.sizeEndFactor;
    // Size and Alpha divide by life, so it must stay above zero.
    p.life = std::max(Range(s.lifeMin, s.lifeMax), 1e-3f);
    p.rotation = Range(0.0f, 6.2831853f);
    p.spin = Range(-s.spinMax, s.spinMax);
    p.gravity = s.gravity;
    p.drag = std::max(s.drag, 0.0f);
    p.shape = s.shape;
    p.additive = s.additive;
    particles_.push_back(p);
  }
}

void ParticleSystem::Update(float dt) {
  if (dt <= 0.0f) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += p.gravity * dt;
    // The exponential keeps drag independent of frame rate: two steps of 0.05 s slow a particle by
    // the same factor as one of 0.1 s.
    p.velocity *= std::exp(-p.drag * dt);
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  // remove_if keeps the survivors in order, so the front is still the oldest.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; }),
                   particles_.end());
}

}  // namespace eng
