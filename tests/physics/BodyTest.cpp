// Rigid bodies: forces, drag, spin cap, kinematic switching, moves by code, resting, fast bodies, growth.
#include "PhysicsFixture.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace physics_test {
namespace {

// One row of the table below. `name` becomes part of the test's name, so it must be unique and
// made of letters and digits; `expectedVz` is the speed along z after a single step of 0.02 s.
struct ForceCase {
  const char* name;
  glm::vec3 force;
  eng::ForceMode mode;
  float mass;
  float expectedVz;
};

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

// Force gives F / m * dt: -3900 * 0.02 = -78 for 1 kg and -39 for 2 kg. Impulse leaves out dt,
// Acceleration leaves out the mass, and VelocityChange leaves out both.
TEST_P(ForceModes, OneStepGivesTheExpectedSpeed) {
  const ForceCase& c = GetParam();
  auto& o = Box("cube", {.position = {0, 10, 0}, .mass = c.mass});
  Body(o).AddForce(c.force, c.mode);
  Steps(1);
  EXPECT_NEAR(Body(o).velocity().z, c.expectedVz, 1e-3f);
  EXPECT_NEAR(Body(o).velocity().y, -9.81f * 0.02f, 1e-4f);  // gravity acts as usual
  // The position moves with the speed the step has just produced, not the one before it: -78 *
  // 0.02 = -1.56 already in the first step.
  EXPECT_NEAR(o.transform().position().z, c.expectedVz * 0.02f, 1e-3f);  // the transform follows the body
  Steps(1);
  EXPECT_NEAR(Body(o).velocity().z, c.expectedVz, 1e-3f);  // applied once, not again
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ForceModes,
    ::testing::Values(ForceCase{"PlainForce", {0, 0, -3900}, eng::ForceMode::Force, 1.0f, -78.0f},
                      ForceCase{"Impulse", {0, 0, -78}, eng::ForceMode::Impulse, 1.0f, -78.0f},
                      ForceCase{"VelocityChange", {0, 0, -78}, eng::ForceMode::VelocityChange, 1.0f, -78.0f},
                      ForceCase{"Acceleration", {0, 0, -3900}, eng::ForceMode::Acceleration, 1.0f, -78.0f},
                      ForceCase{"PlainForceHeavy", {0, 0, -3900}, eng::ForceMode::Force, 2.0f, -39.0f},
                      ForceCase{"VelocityChangeIgnoresMass", {0, 0, -78}, eng::ForceMode::VelocityChange, 5.0f,
                                -78.0f}),
    [](const auto& param) { return std::string(param.param.name); });

// Different modes queued before one step are summed: -1950 * 0.02 = -39 from the force and -39
// from the impulse make -78.
TEST_F(PhysicsTest, ForcesAddUpAndKinematicBodiesIgnoreThem) {
  auto& a = Box("a", {.position = {0, 10, 0}, .gravity = false});
  auto& k = Box("k", {.position = {5, 10, 0}});
  Body(k).SetIsKinematic(true);
  Body(a).AddForce({0, 0, -1950});
  Body(a).AddForce({0, 0, -39}, eng::ForceMode::Impulse);
  Body(k).AddForce({0, 0, -3900});
  Steps(1);
  EXPECT_NEAR(Body(a).velocity().z, -78.0f, 1e-3f);
  EXPECT_EQ(Body(k).velocity(), glm::vec3(0.0f));
  EXPECT_EQ(k.transform().position(), glm::vec3(5, 10, 0));  // nor does gravity move it
}

// The exact factor matters: ten steps at drag 2 give 50 / 1.04^10, about 33.78, whereas
// exponential decay over the same 0.2 s would give about 33.52 and fail the tolerance.
TEST_F(PhysicsTest, DragSlowsByOneOverOnePlusDragTimesDt) {
  auto& o = Box("cube", {.position = {0, 10, 0}, .gravity = false});
  Body(o).SetDrag(2.0f);
  Body(o).SetVelocity({0, 0, -50});
  Steps(1);
  EXPECT_NEAR(Body(o).velocity().z, -50.0f / (1.0f + 2.0f * 0.02f), 1e-3f);
  Steps(9);
  EXPECT_NEAR(Body(o).velocity().z, -50.0f * std::pow(1.0f / 1.04f, 10.0f), 1e-2f);
}

TEST_F(PhysicsTest, TorqueImpulseIsCappedByTheAngularSpeedLimit) {
  auto& o = Box("cube", {.position = {0, 10, 0}, .gravity = false});
  // With angular drag left on, damping could bring the speed below 10 and the length check would
  // no longer measure the cap.
  Body(o).SetAngularDrag(0.0f);
  Body(o).SetMaxAngularVelocity(10.0f);
  Body(o).AddTorque({-1000, 999, 500}, eng::ForceMode::Impulse);
  Steps(1);
  const glm::vec3 w = Body(o).angularVelocity();
  EXPECT_NEAR(glm::length(w), 10.0f, 1e-3f);
  // The cap has to scale the whole vector. Clamping each component on its own would give about
  // (-10, 10, 10), whose dot product with the wanted axis is only about 0.96.
  EXPECT_GT(glm::dot(glm::normalize(w), glm::normalize(glm::vec3(-1000, 999, 500))), 0.99f);  // same axis
  Steps(5);
  EXPECT_LE(glm::length(Body(o).angularVelocity()), 10.0f + 1e-3f);

  // A small one stays below the cap: a 1 kg unit box has inertia 1/6 about each axis.
  auto& s = Box("small", {.position = {5, 10, 0}, .gravity = false});
  Body(s).SetAngularDrag(0.0f);
  Body(s).AddTorque({0, 0.5f, 0}, eng::ForceMode::Impulse);
  Steps(1);
  // Angular impulse over inertia: 0.5 / (1/6) = 3 radians per second. No limit is set on this
  // body, so the default one must lie above 3.
  EXPECT_NEAR(Body(s).angularVelocity().y, 3.0f, 0.05f);
}

TEST_F(PhysicsTest, BoxDroppedOnTheFloorComesToRestWithoutJitter) {
  Floor();
  auto& o = Box("cube", {.position = {0, 3, 0}});
  // The tilt makes the box land on a corner and tip over before it settles, which is harder to
  // bring to rest than a flat landing.
  o.transform().SetEulerAngles({10, 20, 5});
  Steps(250);  // 5 s
  const glm::vec3 rest = o.transform().position();
  EXPECT_NEAR(rest.y, 0.5f, 0.05f);
  EXPECT_LT(glm::length(Body(o).velocity()), 0.01f);
  Steps(100);
  EXPECT_LT(glm::distance(o.transform().position(), rest), 1e-3f);
  // Lying still is not enough: the body must also be asleep, a state other tests here use as their
  // starting point.
  EXPECT_TRUE(Body(o).IsSleeping());
}

TEST_F(PhysicsTest, ContinuousDetectionStopsAFastBoxAtAThinWall) {
  // 78 units per second moves 1.56 per step: more than the box and the wall together.
  for (bool continuous : {true, false}) {
    // Each run has its own world instead of the fixture's, so the two modes share no bodies or
    // contacts.
    eng::World w;
    w.AddSystem<eng::PhysicsWorld>();
    auto& wall = w.CreateObject("wall");
    wall.transform().SetPosition({0, 0, -10});
    wall.AddComponent<eng::BoxCollider>().SetSize({20, 20, 0.1f});
    auto& cube = w.CreateObject("cube");
    // The start is chosen so that single steps miss the wall, which spans z -10.05 to -9.95. After
    // six steps the centre is at 0.3 - 9.36 = -9.06 and the box reaches to -9.56; after seven it
    // is at -10.62 and the box begins at -10.12. Changing the start, speed or step length can make
    // them overlap and spoil the discrete case.
    cube.transform().SetPosition({0, 0, 0.3f});
    auto& rb = cube.AddComponent<eng::Rigidbody>();
    rb.SetUseGravity(false);
    if (continuous) rb.SetCollisionDetectionMode(eng::CollisionDetectionMode::Continuous);
    cube.AddComponent<eng::BoxCollider>();
    rb.AddForce({0, 0, -3900});
    for (int i = 0; i < 50; ++i) w.Step(0.02f);
    if (continuous) {
      EXPECT_GT(cube.transform().position().z, -10.0f) << "tunnelled with continuous detection";
    } else {
      // The discrete run is the control: if it stopped at the wall too, the continuous run would
      // prove nothing.
      EXPECT_LT(cube.transform().position().z, -10.0f) << "the case no longer needs continuous detection";
    }
  }
}

TEST_F(PhysicsTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
  auto& o = Box("cube", {.position = {0, 10, 0}, .gravity = false});
  Body(o).SetVelocity({1, 0, 0});
  Steps(1);
  o.transform().SetPosition({100, 5, 3});
  Steps(1);
  // The body goes on from the new place at its old speed: 100 + 1 * 0.02. Were the jump taken as
  // motion, the speed would be near 5000 units per second.
  EXPECT_NEAR(o.transform().position().x, 100.02f, 1e-4f);
  EXPECT_NEAR(o.transform().position().y, 5.0f, 1e-4f);
  EXPECT_NEAR(Body(o).velocity().x, 1.0f, 1e-4f);

  // Moving a parent moves the body with it.
  auto& parent = world.CreateObject("pool");
  o.transform().SetParent(&parent.transform());
  parent.transform().SetPosition({0, 0, -92});
  parent.transform().SetEulerAngles({0, 180, 0});
  Steps(1);
  // (100.02, 5, 3) turned half a turn and shifted, then one step at 1 unit per second along world x.
  EXPECT_NEAR(Body(o).position().z, -95.0f, 1e-3f);
  // The velocity stays in world axes when the parent turns: x goes from 100.02 to -100.02 and then
  // +0.02 to -100. A velocity turned along with the parent would end at -100.04, outside the
  // tolerance.
  EXPECT_NEAR(Body(o).position().x, -100.0f, 1e-3f);
}

// Becoming kinematic discards the velocity for good. If the old -20 came back on release, ten
// steps would carry the body 4 units along z; instead z stays put and only gravity acts, for a
// fall of about 0.2.
TEST_F(PhysicsTest, KinematicSwitchingStopsAndReleasesTheBody) {
  auto& o = Box("bomb", {.position = {0, 10, 0}});
  Body(o).SetVelocity({0, 0, -20});
  Steps(5);
  Body(o).SetIsKinematic(true);
  const glm::vec3 held = o.transform().position();
  Steps(10);
  EXPECT_EQ(o.transform().position(), held);
  EXPECT_EQ(Body(o).velocity(), glm::vec3(0.0f));
  Body(o).SetIsKinematic(false);
  Steps(10);
  EXPECT_LT(o.transform().position().y, held.y - 0.1f);  // falls from rest
  EXPECT_NEAR(o.transform().position().z, held.z, 1e-4f);
}

TEST_F(PhysicsTest, KinematicMovePositionPushesWhatItMeets) {
  Floor();
  auto& pusher = Box("pusher", {.position = {0, 0.5f, 0}, .size = {1, 1, 4}});
  Body(pusher).SetIsKinematic(true);
  auto& cube = Box("cube", {.position = {1.5f, 0.5f, 0}});
  Steps(20);
  for (int i = 0; i < 50; ++i) {
    // The target is a world position that the next step carries out, so each move needs its own
    // step. Fifty moves of 0.04 make 2 units.
    Body(pusher).MovePosition(Body(pusher).position() + glm::vec3(0.04f, 0, 0));  // 2 units per second
    Steps(1);
  }
  EXPECT_NEAR(pusher.transform().position().x, 2.0f, 1e-3f);  // the transform follows the moves
  // The pusher's right face ends at 2.5, which puts the centre of a cube touching it at 3.0; 2.9
  // leaves room for slight overlap.
  EXPECT_GT(cube.transform().position().x, 2.9f);              // pushed ahead of it
}

TEST_F(PhysicsTest, AKinematicCubeRidesItsHolderAndFliesWhenReleased) {
  // The launcher's pattern: a kinematic cube in a turning holder, then released into the pool and pushed.
  auto& pivot = world.CreateObject("firePoint");
  pivot.transform().SetPosition({0, 1, -6});
  auto& holder = world.CreateObject("firePoint2", &pivot.transform());
  auto& pool = world.CreateObject("shootPool");
  auto& cube = Box("cube", {});
  // With false the cube keeps its local pose rather than its world pose, so it jumps to the holder
  // at (0, 1, -6).
  cube.transform().SetParent(&holder.transform(), false);
  cube.transform().SetLocalEulerAngles({-90, 0, 0});
  Body(cube).SetIsKinematic(true);
  Steps(3);
  pivot.transform().SetLocalEulerAngles({0, 20, 0});  // aim
  Steps(2);
  EXPECT_NEAR(glm::distance(Body(cube).position(), glm::vec3(0, 1, -6)), 0.0f, 1e-5f);  // stays put, no fall
  EXPECT_EQ(Body(cube).velocity(), glm::vec3(0.0f));  // turning the holder is no push

  const glm::vec3 forward = pivot.transform().forward();
  // The order matters: a kinematic body ignores forces, so the cube has to be released before the
  // push. Reparenting with true keeps its world pose, so it leaves from where it was held.
  Body(cube).SetIsKinematic(false);
  cube.transform().SetParent(&pool.transform(), true);
  Body(cube).AddForce(-3900.0f * forward);
  Steps(1);
  const glm::vec3 v = Body(cube).velocity();
  // The holder only turned about y, so `forward` is horizontal: the push shows up fully along it
  // as 3900 * 0.02 = 78, and gravity separately in v.y.
  EXPECT_NEAR(glm::dot(v, -forward), 78.0f, 1e-2f);
  EXPECT_NEAR(v.y, -9.81f * 0.02f, 1e-3f);
}

TEST_F(PhysicsTest, AGrowingCubePushesItsNeighbour) {
  Floor();
  auto& a = Box("a", {.position = {0, 0.5f, 0}});
  // The faces start 0.02 apart, so the cubes do not touch until `a` grows.
  auto& b = Box("b", {.position = {1.02f, 0.5f, 0}});
  Steps(100);
  // The neighbour must be asleep first, so that the test also covers growth waking a body it runs
  // into.
  ASSERT_TRUE(Body(b).IsSleeping());
  for (int i = 1; i <= 20; ++i) {  // tween the scale from 1 to 2 over 0.4 s
    a.transform().SetLocalScale(1.0f + i / 20.0f);
    Steps(1);
  }
  Steps(50);
  // Both give way (same mass) until the boxes just touch: half sizes 1 + 0.5 apart.
  EXPECT_NEAR(b.transform().position().x - a.transform().position().x, 1.5f, 0.02f);
  // With equal masses the midpoint stays near 0.51, so a separation of 1.5 puts `b` at about 1.26.
  EXPECT_GT(b.transform().position().x, 1.2f);
  EXPECT_NEAR(a.GetComponent<eng::BoxCollider>()->worldHalfExtents().x, 1.0f, 1e-5f);
}

// A sleeping body is not simulated, so without a wake-up the top box would hang in the air at 1.5.
// Falling one unit takes about 0.45 s, well within the 60 steps (1.2 s).
TEST_F(PhysicsTest, RemovingASupportWakesWhatRestsOnIt) {
  Floor();
  auto& bottom = Box("bottom", {.position = {0, 0.5f, 0}});
  auto& top = Box("top", {.position = {0, 1.5f, 0}});
  Steps(150);
  ASSERT_TRUE(Body(top).IsSleeping());
  const float y = top.transform().position().y;
  world.Destroy(bottom);
  Steps(60);
  EXPECT_LT(top.transform().position().y, y - 0.8f);
  EXPECT_NEAR(top.transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, CollidersOnChildrenMoveWithTheParentBody) {
  Floor();
  auto& root = world.CreateObject("root");
  root.transform().SetPosition({0, 5, 0});
  root.AddComponent<eng::Rigidbody>();
  auto& child = world.CreateObject("part", &root.transform());
  child.transform().SetLocalPosition({0, -1, 0});
  auto& box = child.AddComponent<eng::BoxCollider>();
  // The collider finds the body on its parent as soon as it is added, before a step has run.
  EXPECT_EQ(box.attachedRigidbody(), root.GetComponent<eng::Rigidbody>());
  Steps(200);
  // The body rests on its child's box: that box's bottom is on the floor, the root one unit above it.
  EXPECT_NEAR(root.transform().position().y, 1.5f, 0.05f);
  EXPECT_NEAR(child.transform().position().y, 0.5f, 0.05f);
  EXPECT_TRUE(root.GetComponent<eng::Rigidbody>()->IsSleeping());
  EXPECT_NEAR(box.worldCenter().y, 0.5f, 0.05f);

  // A scaled body scales its children's offsets too.
  root.transform().SetLocalScale(2.0f);
  // The body was asleep, so this also needs the move by code to wake it. The child now hangs two
  // units below the root, at y 2 with its box's bottom at 1, and has one unit left to fall.
  root.transform().SetPosition({0, 4, 0});
  Steps(150);
  EXPECT_NEAR(child.transform().position().y, 1.0f, 0.05f);  // a 2-unit box on the floor
  EXPECT_NEAR(root.transform().position().y, 3.0f, 0.05f);   // two units above its centre
}

TEST_F(PhysicsTest, FrictionAndBouncinessFollowTheMaterials) {
  // `v0.y` is not a speed but a switch: nonzero starts the cube at height 3 for a drop, zero
  // starts it on the floor for a slide. Only `v0.x` reaches the body. The result is the final x
  // and the greatest height after the first touch.
  auto run = [](float friction, float bounciness, glm::vec3 v0) {
    eng::World w;
    w.AddSystem<eng::PhysicsWorld>();
    auto& floor = w.CreateObject("floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    auto& fb = floor.AddComponent<eng::BoxCollider>();
    fb.SetSize({200, 1, 200});
    fb.SetMaterial({.friction = friction, .bounciness = bounciness});
    auto& cube = w.CreateObject("cube");
    cube.transform().SetPosition({0, v0.y != 0.0f ? 3.0f : 0.5f, 0});
    auto& rb = cube.AddComponent<eng::Rigidbody>();
    rb.SetAngularDrag(0.0f);
    // Without this, friction at the bottom face could tip the cube over, and the distance would no
    // longer measure sliding alone.
    rb.SetConstraints(eng::RigidbodyConstraints::FreezeRotation);
    cube.AddComponent<eng::BoxCollider>().SetMaterial(
        {.friction = friction, .bounciness = bounciness, .bounceCombine = eng::PhysicsCombine::Maximum});
    rb.SetVelocity({v0.x, 0, 0});
    float maxRise = 0.0f;
    bool touched = false;
    for (int i = 0; i < 100; ++i) {
      w.Step(0.02f);
      const float y = cube.transform().position().y;
      if (y < 0.6f) touched = true;
      // Heights count only once the cube has come down to the floor (centre at 0.5); otherwise the
      // starting height of 3 would always win.
      if (touched) maxRise = std::max(maxRise, y);
    }
    return std::pair(cube.transform().position().x, maxRise);
  };
  const float iceSlide = run(0.0f, 0.0f, {5, 0, 0}).first;
  const float roughSlide = run(1.0f, 0.0f, {5, 0, 0}).first;
  EXPECT_NEAR(iceSlide, 10.0f, 0.2f);  // 2 s at 5 units per second
  EXPECT_LT(roughSlide, 2.0f);          // mu g = 9.81: stops within about 1.3 units
  const float dead = run(0.5f, 0.0f, {0, -1, 0}).second;
  // The drop is 2.5 units, and 0.8 of the landing speed returns 0.64 of the height: 1.6 units, so
  // the centre rises to about 2.1. Without bounce it stays near 0.5.
  const float bouncy = run(0.5f, 0.8f, {0, -1, 0}).second;
  EXPECT_LT(dead, 0.7f);
  EXPECT_GT(bouncy, 1.5f);
}

TEST_F(PhysicsTest, NonFiniteInputIsRefusedAndPoisonsNothing) {
  Floor();
  auto& o = Box("cube", {.position = {0, 0.5f, 0}});
  auto& other = Box("other", {.position = {3, 0.5f, 0}});
  const float nan = std::nanf("");
  Body(o).AddForce({nan, 0, 0});
  Body(o).AddTorque({0, INFINITY, 0}, eng::ForceMode::Impulse);
  Body(o).SetVelocity({nan, nan, nan});
  // An all-zero quaternion is finite but has length zero, so it cannot be normalised into a
  // rotation.
  Body(o).MoveRotation(glm::quat(0, 0, 0, 0));
  o.GetComponent<eng::BoxCollider>()->SetSize({nan, 1, 1});
  Steps(5);
  EXPECT_NEAR(o.transform().position().y, 0.5f, 0.01f);
  o.transform().SetPosition({nan, 0.5f, 0});  // a transform gone bad is not taken over
  Steps(5);
  // The body keeps its last good pose while the transform holds a NaN; setting a finite position
  // below brings the two together again.
  EXPECT_NEAR(Body(o).position().x, 0.0f, 1e-3f);
  o.transform().SetPosition({0, 0.5f, 0});
  Steps(5);
  auto hit = physics.Raycast({-5, 0.5f, 0}, {1, 0, 0}, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->gameObject(), &o);
  // The near face is at -0.5, so a ray from -5 travels 4.5. This also shows that the collider kept
  // its unit size and can still be found by queries after all the bad input.
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_NEAR(other.transform().position().x, 3.0f, 1e-3f);
}

TEST_F(PhysicsTest, GravityIsASettingOfTheWorld) {
  auto& o = Box("cube", {.position = {0, 10, 0}});
  physics.SetGravity({0, 0, 0});
  Steps(10);
  EXPECT_EQ(o.transform().position(), glm::vec3(0, 10, 0));
  physics.SetGravity({0, -20, 0});
  Steps(1);
  // The ten steps without gravity left no speed behind, so one step under the new setting gives
  // just -20 * 0.02 = -0.4.
  EXPECT_NEAR(Body(o).velocity().y, -0.4f, 1e-4f);
}

TEST_F(PhysicsTest, TheSameInputsGiveTheSameResults) {
  // Everything is built inside the lambda, so the second run inherits no state from the first.
  auto run = [] {
    eng::World w;
    w.AddSystem<eng::PhysicsWorld>();
    auto& floor = w.CreateObject("floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<eng::BoxCollider>().SetSize({20, 1, 60});
    std::vector<eng::GameObject*> cubes;
    for (int i = 0; i < 12; ++i) {
      auto& c = w.CreateObject("c" + std::to_string(i));
      // `i / 4` is integer division on purpose and gives three heights; cube 5, for example,
      // starts at (-0.7, 1.6, -11).
      c.transform().SetPosition({(i % 4) * 1.3f - 2.0f, 0.5f + (i / 4) * 1.1f, -6.0f - i});
      auto& rb = c.AddComponent<eng::Rigidbody>();
      c.AddComponent<eng::BoxCollider>();
      rb.AddForce({0.1f * i, 0, -3900});
      rb.AddTorque({i * 10.0f, -i * 7.0f, 3.0f}, eng::ForceMode::Impulse);
      cubes.push_back(&c);
    }
    for (int i = 0; i < 150; ++i) w.Step(1.0f / 64.0f);
    std::vector<float> out;
    for (auto* c : cubes) {
      const glm::vec3 p = c->transform().position();
      const glm::quat q = c->transform().rotation();
      // Position and rotation go in as raw floats and are compared with ==, without tolerance. A
      // NaN would fail the comparison too, since it does not equal itself.
      out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return out;
  };
  EXPECT_EQ(run(), run());  // bit for bit
}

}  // namespace
}  // namespace physics_test
