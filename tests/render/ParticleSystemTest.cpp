/*
 * Drives a seeded particle system through emitting and updating, checking lifetimes, launch
 * directions, fading and the limit on live particles. Each test fills a settings struct, emits a
 * burst from it, advances time by hand with Update and then reads the particles back. Seeds are
 * fixed, so a failing run can be repeated.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/render/ParticleSystem.h"

namespace eng {
namespace {

TEST(ParticleSystem, ParticlesDieAfterTheirLife) {
  ParticleSystem system(42);
  ParticleBurstSettings s;
  s.count = 30;
  s.lifeMin = 0.4f;
  s.lifeMax = 0.6f;
  system.Emit(s, {1, 2, 3});
  EXPECT_EQ(system.AliveCount(), 30u);
  float t = 0.0f;
  // Stepping in small slices keeps the age below the shortest life of 0.4: after seven steps t is
  // about 0.35.
  while (t + 0.05f < 0.4f) {
    system.Update(0.05f);
    t += 0.05f;
  }
  EXPECT_EQ(system.AliveCount(), 30u) << "nobody dies before the shortest life";
  system.Update(0.25f);  // past the longest life
  EXPECT_EQ(system.AliveCount(), 0u);
}

TEST(ParticleSystem, BurstsMoveFadeAndStayInsideTheirCone) {
  ParticleSystem system(7);
  ParticleBurstSettings s = ParticleBurstSettings::Celebration();
  // Without gravity or drag the launch velocity is the only thing that moves a particle.
  s.gravity = {0, 0, 0};
  s.drag = 0.0f;
  s.lifeMin = s.lifeMax = 2.0f;
  system.Emit(s, {0, 0, 0});
  ASSERT_EQ(system.AliveCount(), static_cast<std::size_t>(s.count));
  const float cosSpread = std::cos(glm::radians(s.spreadDegrees));
  for (const Particle& p : system.Particles()) {
    const glm::vec3 dir = glm::normalize(p.velocity);
    // For a unit vector, y is the cosine of its angle to +Y, so a larger value means closer to the
    // axis; the small margin absorbs rounding.
    EXPECT_GE(dir.y, cosSpread - 1e-4f) << "inside the cone around +Y";
    EXPECT_GE(glm::length(p.velocity), s.speedMin - 1e-3f);
    EXPECT_LE(glm::length(p.velocity), s.speedMax + 1e-3f);
  }
  system.Update(0.2f);  // past the quick fade-in
  const float alphaStart = system.Particles()[0].Alpha();
  system.Update(0.8f);
  const Particle& p = system.Particles()[0];
  EXPECT_GT(p.position.y, 0.0f);
  EXPECT_LT(p.Alpha(), alphaStart);
  system.Update(0.9f);
  EXPECT_LT(system.Particles()[0].Alpha(), 0.2f) << "nearly faded at the end of its life";
}

TEST(ParticleSystem, TheCapDropsTheOldestAndBadSettingsEmitNothing) {
  ParticleSystem system(1);
  system.maxParticles = 50;
  ParticleBurstSettings first;
  first.count = 40;
  first.colours = {{1, 0, 0, 1}};
  ParticleBurstSettings second = first;
  second.colours = {{0, 0, 1, 1}};
  system.Emit(first, {});
  system.Emit(second, {});
  // Two bursts of 40 make 80, so 30 red ones go, leaving 10 red at the front and 40 blue behind.
  ASSERT_EQ(system.AliveCount(), 50u);
  EXPECT_EQ(system.Particles().front().colour, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(system.Particles().back().colour, glm::vec4(0, 0, 1, 1));
  int blue = 0;
  for (const Particle& p : system.Particles()) blue += p.colour.b > 0.5f;
  EXPECT_EQ(blue, 40) << "the newest burst is complete";

  ParticleSystem empty(1);
  ParticleBurstSettings none;
  none.colours.clear();
  empty.Emit(none, {});
  none.colours = {{1, 1, 1, 1}};
  none.count = -5;
  empty.Emit(none, {});
  EXPECT_EQ(empty.AliveCount(), 0u);
  // The colour list is filled again by now, so the zero life is the only unusual setting here.
  none.count = 3;
  none.lifeMin = none.lifeMax = 0.0f;  // a zero life still ends, never divides by zero
  empty.Emit(none, {});
  empty.Update(0.01f);
  EXPECT_EQ(empty.AliveCount(), 0u);
}

}  // namespace
}  // namespace eng
