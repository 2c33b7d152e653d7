// The scene components without any renderer: headless worlds use them exactly like windowed ones.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Screen.h"
#include "engine/runtime/World.h"

namespace eng {
namespace {

TEST(ParticleBurstComponent, PlaysWhenShownReplaysWhenShownAgainAndDies) {
  World world;
  GameObject& object = world.CreateObject("partc");
  object.SetActive(false);
  ParticleBurstSettings settings = ParticleBurstSettings::Celebration();
  settings.lifeMin = 0.5f;
  settings.lifeMax = 1.0f;
  ParticleBurst& burst = object.AddComponent<ParticleBurst>(settings);
  world.Step(1.0f / 64.0f);
  EXPECT_FALSE(burst.IsAlive()) << "an inactive object plays nothing";
  object.SetActive(true);
  world.Step(1.0f / 64.0f);  // the first play comes with the burst's first frame
  EXPECT_EQ(burst.System().AliveCount(), static_cast<std::size_t>(settings.count));
  world.StepSeconds(0.3f);
  // Deactivate and activate again, as the celebration is restarted: a second burst joins the first.
  object.SetActive(false);
  object.SetActive(true);
  EXPECT_GT(burst.System().AliveCount(), static_cast<std::size_t>(settings.count));
  world.StepSeconds(1.1f);
  EXPECT_FALSE(burst.IsAlive()) << "every particle dies after its life";
}

// Whoever adds a burst to an active object can still set it up before it goes off: it plays at its first
// frame, where it is then, unless playOnEnable was turned off or Play()/Stop() took over.
TEST(ParticleBurstComponent, FirstPlayWaitsForTheFirstFrameSoTheOwnerCanSetItUp) {
  World world;
  ParticleBurstSettings settings;
  settings.count = 12;
  settings.speedMin = settings.speedMax = 0.0f;
  settings.gravity = glm::vec3(0.0f);
  settings.emitRadius = 0.0f;
  settings.lifeMin = settings.lifeMax = 1.0f;
  const auto count = static_cast<std::size_t>(settings.count);

  GameObject& idle = world.CreateObject("idle");
  ParticleBurst& quiet = idle.AddComponent<ParticleBurst>(settings);
  quiet.playOnEnable = false;

  GameObject& placed = world.CreateObject("placed");
  ParticleBurst& flash = placed.AddComponent<ParticleBurst>(settings);
  EXPECT_FALSE(flash.IsAlive()) << "nothing before the first frame";
  placed.transform().SetPosition({3.0f, 4.0f, 5.0f});

  GameObject& played = world.CreateObject("played");
  ParticleBurst& once = played.AddComponent<ParticleBurst>(settings);
  once.Play();  // an explicit play before the first frame is the only one

  GameObject& stopped = world.CreateObject("stopped");
  stopped.AddComponent<ParticleBurst>(settings).Stop();

  world.Step(1.0f / 64.0f);
  EXPECT_FALSE(quiet.IsAlive()) << "playOnEnable = false right after adding is honoured";
  ASSERT_EQ(flash.System().AliveCount(), count) << "the default still plays at once, in its first frame";
  for (std::size_t i = 0; i < flash.System().AliveCount(); ++i) {
    EXPECT_NEAR(glm::distance(flash.System().Particles()[i].position, glm::vec3(3.0f, 4.0f, 5.0f)), 0.0f, 1e-4f)
        << "emitted where the owner put it after adding";
  }
  EXPECT_EQ(once.System().AliveCount(), count);
  EXPECT_FALSE(stopped.GetComponent<ParticleBurst>()->IsAlive());

  // Later: hiding and showing the idle burst stays quiet, Play() plays; the default one replays at once.
  idle.SetActive(false);
  idle.SetActive(true);
  EXPECT_FALSE(quiet.IsAlive());
  quiet.Play();
  EXPECT_EQ(quiet.System().AliveCount(), count);
  placed.SetActive(false);
  placed.SetActive(true);
  EXPECT_EQ(flash.System().AliveCount(), 2 * count);
}

TEST(ParticleBurstComponent, FollowsGameTimeUnlessAskedForRealTime) {
  World world;
  ParticleBurstSettings settings;
  settings.lifeMin = settings.lifeMax = 0.5f;
  GameObject& a = world.CreateObject("scaled");
  ParticleBurst& scaled = a.AddComponent<ParticleBurst>(settings);
  GameObject& b = world.CreateObject("unscaled");
  ParticleBurst& unscaled = b.AddComponent<ParticleBurst>(settings);
  unscaled.unscaledTime = true;
  world.clock().timeScale = 0.0f;  // a result panel pauses the game
  world.StepSeconds(1.0f);
  EXPECT_TRUE(scaled.IsAlive());
  EXPECT_FALSE(unscaled.IsAlive());
}

TEST(CameraComponent, ConvertsThroughItsViewportOnTheScreen) {
  Screen::SetSize({1080, 2340});
  World world;
  GameObject& object = world.CreateObject("Main Camera");
  object.SetTag("MainCamera");
  Camera& cam = object.AddComponent<Camera>();
  cam.orthographicSize = 25.0f;
  object.transform().SetPosition({0, 39.9f, 6});
  object.transform().SetEulerAngles({52, 180, 0});
  world.CreateObject("other").AddComponent<Camera>();
  EXPECT_EQ(Camera::main(world), &cam);

  const glm::vec3 p{3.0f, 0.0f, -20.0f};
  const glm::vec3 s = cam.WorldToScreenPoint(p);
  const glm::vec3 back = cam.ScreenToWorldPoint(s);
  EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f);
  EXPECT_LT(s.x, 540.0f) << "world +X shows on the left for a camera looking down −Z";

  cam.rect = {0.5f, 0.0f, 0.5f, 1.0f};  // right half of the screen
  const glm::vec3 half = cam.WorldToScreenPoint(p);
  EXPECT_GT(half.x, 540.0f);
  EXPECT_NEAR(glm::distance(cam.ScreenToWorldPoint(half), p), 0.0f, 1e-3f);
  const Ray ray = cam.ScreenPointToRay(glm::vec2(half));
  const float t = -ray.origin.y / ray.direction.y;  // down to the floor
  EXPECT_NEAR(glm::distance(ray.origin + ray.direction * t, p), 0.0f, 1e-3f);
}

TEST(MeshRendererComponent, OwnMaterialIsACopyMadeOnce) {
  World world;
  auto shared = std::make_shared<Material>();
  shared->colour = {1, 0, 0, 1};
  MeshPtr mesh = MeshFactory::RoundedCube(CubeQuality::Low);
  MeshRenderer& a = world.CreateObject("a").AddComponent<MeshRenderer>(mesh, shared);
  MeshRenderer& b = world.CreateObject("b").AddComponent<MeshRenderer>(mesh, shared);
  a.material().colour.a = 0.2f;  // the vortex cube fades alone
  EXPECT_EQ(b.sharedMaterial, shared);
  EXPECT_FLOAT_EQ(shared->colour.a, 1.0f);
  Material* own = &a.material();
  EXPECT_EQ(&a.material(), own);
  EXPECT_TRUE(a.material().DrawsTransparent());
  EXPECT_FALSE(b.sharedMaterial->DrawsTransparent());
}

}  // namespace
}  // namespace eng
