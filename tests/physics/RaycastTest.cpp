// Ray casts: first hit within the distance, layer masks, triggers, rays that start inside a box.
#include "PhysicsFixture.h"

#include <glm/geometric.hpp>

namespace physics_test {
namespace {

TEST_F(PhysicsTest, RaycastReturnsTheFirstHitOnTheWantedLayers) {
  const int cubes = world.LayerFromName("Cubes");
  auto& near = Box("near", {.position = {0, 0, -5}, .body = false});
  near.SetLayer(world.LayerFromName("Walls"));
  auto& mid = Box("mid", {.position = {0, 0, -10}, .size = {2, 2, 2}, .body = false});
  mid.SetLayer(cubes);
  auto& far = Box("far", {.position = {0, 0, -20}, .body = false});
  far.SetLayer(cubes);

  auto hit = physics.Raycast({0, 0, 0}, {0, 0, -1}, 50.0f, 1u << cubes);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->gameObject(), &mid);
  EXPECT_NEAR(hit->distance, 9.0f, 1e-4f);
  EXPECT_NEAR(hit->point.z, -9.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(hit->normal, glm::vec3(0, 0, 1)), 0.0f, 1e-5f);

  hit = physics.Raycast({0, 0, 0}, {0, 0, -3}, 50.0f);  // every layer; the direction need not be unit
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->gameObject(), &near);

  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, -1}, 8.9f, 1u << cubes));  // too short
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 50.0f));               // wrong way
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 0}, 50.0f));               // no direction
}

TEST_F(PhysicsTest, RaycastSkipsTheBoxItStartsInAndOptionallyTriggers) {
  auto& self = Box("self", {.position = {0, 0, 0}, .gravity = false});
  auto& sensor = Box("sensor", {.position = {0, 0, -4}, .trigger = true, .gravity = false});
  auto& wall = Box("wall", {.position = {0, 0, -8}, .body = false});
  (void)self;
  auto hit = physics.Raycast({0, 0, 0}, {0, 0, -1}, 50.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->gameObject(), &sensor);  // triggers count by default
  hit = physics.Raycast({0, 0, 0}, {0, 0, -1}, 50.0f, eng::PhysicsWorld::kDefaultRaycastLayers,
                        eng::QueryTriggers::Ignore);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->gameObject(), &wall);
  // "Ignore Raycast" is left out of the default mask.
  wall.SetLayer(world.LayerFromName("Ignore Raycast"));
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, -1}, 50.0f, eng::PhysicsWorld::kDefaultRaycastLayers,
                               eng::QueryTriggers::Ignore));
}

TEST_F(PhysicsTest, RaycastSeesObjectsMovedSinceTheLastStep) {
  auto& cube = Box("cube", {.position = {0, 0, -10}, .gravity = false});
  Steps(1);
  cube.transform().SetPosition({5, 0, -10});
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, -1}, 50.0f));
  auto hit = physics.Raycast({5, 0, 0}, {0, 0, -1}, 50.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 9.5f, 1e-4f);
  // A turned box reports the face it was entered through.
  cube.transform().SetEulerAngles({0, 45, 0});
  hit = physics.Raycast({5, 0, 0}, {0, 0, -1}, 50.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 10.0f - std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(hit->normal.y, 0.0f, 1e-5f);
  EXPECT_NEAR(std::abs(hit->normal.x), std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(hit->normal.z, std::sqrt(0.5f), 1e-4f);
}

TEST_F(PhysicsTest, AQueryBatchTakesTheSceneInOnceAndNeverAfterItCloses) {
  auto& cube = Box("cube", {.position = {0, 0, -10}, .gravity = false});
  Steps(1);
  cube.transform().SetPosition({5, 0, -10});
  {
    eng::PhysicsWorld::QueryBatch batch(physics);
    auto hit = physics.Raycast({5, 0, 0}, {0, 0, -1}, 50.0f);  // the first cast sees the move
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-4f);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, -1}, 50.0f));
    {
      eng::PhysicsWorld::QueryBatch inner(physics);  // nested: still the same scene
      cube.transform().SetPosition({0, 0, -10});
      EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, -1}, 50.0f));
    }
    EXPECT_TRUE(physics.Raycast({5, 0, 0}, {0, 0, -1}, 50.0f));  // the outer batch is still open
  }
  // Closed: casts see the scene as it is again.
  EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, -1}, 50.0f));
  EXPECT_FALSE(physics.Raycast({5, 0, 0}, {0, 0, -1}, 50.0f));
}

}  // namespace
}  // namespace physics_test
