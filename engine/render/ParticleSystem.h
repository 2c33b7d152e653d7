// CPU-simulated particle bursts (merge flash, explosion, celebration), drawn by the renderer as
// instanced camera-facing billboards. A system holds any number of bursts' particles; each particle
// lives its own life, moves with gravity and drag, and fades and grows or shrinks toward its end values.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace eng {

enum class ParticleShape { Glow = 0, Confetti = 1, Sparkle = 2, Ring = 3 };

struct ParticleBurstSettings {
  int count = 24;
  std::vector<glm::vec4> colours{{1, 1, 1, 1}};  // each particle picks one; alpha fades to colourEndAlpha
  float colourEndAlpha = 0.0f;
  float sizeMin = 0.3f, sizeMax = 0.6f;  // world units at birth
  float sizeEndFactor = 0.2f;            // size at death = birth size × this
  float speedMin = 2.0f, speedMax = 6.0f;
  float lifeMin = 0.4f, lifeMax = 0.8f;  // seconds
  glm::vec3 gravity{0.0f, -9.8f, 0.0f};
  float drag = 1.5f;                     // velocity loses this fraction per second (exponential)
  glm::vec3 direction{0.0f, 1.0f, 0.0f}; // cone axis
  float spreadDegrees = 180.0f;          // half angle of the emission cone (180: every direction)
  float emitRadius = 0.0f;               // particles start inside this sphere
  float spinMax = 6.0f;                  // radians per second, either way
  ParticleShape shape = ParticleShape::Glow;
  bool additive = true;

  // The bursts the game uses; colours and scale are the caller's.
  static ParticleBurstSettings MergeFlash(const glm::vec4& colour, float scale = 1.0f);
  static ParticleBurstSettings Explosion(float scale = 1.0f);
  static ParticleBurstSettings Celebration(float scale = 1.0f);
};

struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  glm::vec4 colour{1.0f};
  float startAlpha = 1.0f, endAlpha = 0.0f;
  float startSize = 1.0f, endSize = 0.0f;
  float age = 0.0f, life = 1.0f;
  float rotation = 0.0f, spin = 0.0f;
  glm::vec3 gravity{0.0f};
  float drag = 0.0f;
  ParticleShape shape = ParticleShape::Glow;
  bool additive = true;

  float Size() const { return startSize + (endSize - startSize) * (age / life); }
  float Alpha() const;
};

class ParticleSystem {
 public:
  explicit ParticleSystem(std::uint32_t seed = 1) : rng_(seed) {}

  // Adds a burst at `origin`. Bursts beyond `maxParticles` alive drop their oldest particles.
  void Emit(const ParticleBurstSettings& settings, const glm::vec3& origin);
  // Ages and moves every particle by `dt` seconds and removes the dead.
  void Update(float dt);
  void Clear() { particles_.clear(); }

  std::size_t AliveCount() const { return particles_.size(); }
  const std::vector<Particle>& Particles() const { return particles_; }
  std::size_t maxParticles = 4096;

 private:
  float Range(float a, float b);
  std::vector<Particle> particles_;
  std::mt19937 rng_;
};

}  // namespace eng
