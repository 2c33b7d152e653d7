// The launcher through the real input path: aim by drag, the waiting cube's tilt, launches by value, and
// the one-launch-per-cube gate.
#include "GameFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Euler.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <cmath>

namespace game::test {
namespace {

// Euler angles can come back as 0 to 360, so a turn to the left reads as a large value. Angles
// above 180 are moved down by a full turn: 332 becomes -28, while 10 stays 10.
float SignedYaw(const eng::Transform& t) {
  const float y = t.localEulerAngles().y;
  return y > 180.0f ? y - 360.0f : y;
}

class Launcher : public ::testing::Test {
 protected:
  // Each test gets its own scene and a started endless game, with the first cube waiting in the
  // launcher.
  void SetUp() override { g.StartEndless(); }
  eng::Transform& pivot() { return g.gm().firePoint->transform(); }
  GameFixture g;
};

TEST_F(Launcher, DragTurnsThePivotAndReturnsToStraight) {
  const glm::vec2 press(540, 600);
  g.Press(press);
  g.StepFrames(1);
  EXPECT_TRUE(g.gm().aimLine->activeSelf());
  EXPECT_FALSE(g.gm().canskill);

  struct Step {
    float x;
    float yaw;
  };
  // The yaw is the drag from the press point at 15 pixels a degree, held to 28 degrees: 150 gives
  // 10, 420 gives 28, and 1000 would give about 67 but stops at 28. The last step returns to x 540
  // and expects 0, so the angle depends on the pointer's place and does not add up over moves.
  const Step steps[] = {{540 + 420, 28}, {540 + 1000, 28}, {540 + 150, 10}, {540 - 420, -28}, {540, 0}};
  for (const Step& s : steps) {
    g.MoveTo({s.x, 600});
    g.StepFrames(1);
    EXPECT_NEAR(SignedYaw(pivot()), s.yaw, 1e-3f) << "x " << s.x;
  }
  EXPECT_EQ(g.gm().buttomText->text, "松开手指发射方块");
}

TEST_F(Launcher, WaitingCubeTiltFollowsTheAimWithinItsLimit) {
  CellBox* cube = g.gm().cellBoxNow.Get();
  ASSERT_NE(cube, nullptr);
  g.Press({540, 600});
  g.StepFrames(1);
  g.MoveTo({540 + 420, 600});
  g.StepFrames(1);
  const glm::vec3 e = cube->transform().localEulerAngles();
  // The limit depends on the cube's value and is asked for at 28 degrees, the furthest the aim can
  // turn.
  const float limit = GameManager::MaxBoxAngleFor(cube->id, 28.0f);
  const glm::quat expected = eng::EulerToQuat({-90.0f, limit, 0.0f});
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1. Comparing Euler angles at a pitch of -90 would be unreliable, because different angles
  // there can describe the same rotation.
  EXPECT_NEAR(std::abs(glm::dot(cube->transform().localRotation(), expected)), 1.0f, 1e-4f) << e.x << "," << e.y;

  // A big cube sits at the fixed tilt even when aimed straight.
  cube->id = 128;
  g.MoveTo({540, 600});
  g.StepFrames(1);
  EXPECT_NEAR(std::abs(glm::dot(cube->transform().localRotation(), eng::EulerToQuat({-90.0f, 18.0f, 0.0f}))), 1.0f,
              1e-4f);
}

TEST_F(Launcher, PressAndReleaseLaunchesStraightAheadWithTheForceOfItsValue) {
  CellBox* cube = g.gm().cellBoxNow.Get();
  ASSERT_NE(cube, nullptr);
  auto* body = cube->gameObject().GetComponent<eng::Rigidbody>();
  // Make it a 64 so the force differs from the default 2.
  cube->id = 64;
  // The tag holds the value as text, so it is changed along with the id to keep the two in
  // agreement.
  cube->gameObject().SetTag("64");
  g.Press({540, 600});
  g.StepFrames(1);
  g.Release({540, 600});
  // Step until the first physics step after the release has applied the push.
  ASSERT_TRUE(g.StepUntil([&] { return glm::length(body->velocity()) > 1.0f; }, 0.2f));
  const glm::vec3 v = body->velocity();
  // The push acts for one physics step, so speed = force * step / mass: 4150 * 0.02 = 83, divided
  // by the body's mass. The 6 % tolerance below leaves room for what else slows the cube in that
  // step.
  const float expected = 4150.0f * 0.02f / body->mass();
  EXPECT_NEAR(std::abs(v.x), 0.0f, 0.05f);
  EXPECT_LT(v.z, 0.0f);
  EXPECT_NEAR(-v.z, expected, expected * 0.06f);
  EXPECT_EQ(g.gm().shootCount, 1);
  EXPECT_EQ(g.gm().shootCountText->text, "已发射1次");
  EXPECT_FALSE(g.gm().canShoot);
  EXPECT_TRUE(cube->canCheck);
  EXPECT_EQ(g.gm().allCellBoxList.size(), 1u);
  EXPECT_FALSE(g.gm().tipTextButtom->activeSelf());
  EXPECT_EQ(g.gm().buttomText->text, "");
  // Prop buttons come back 0.5 s after the release.
  EXPECT_FALSE(g.gm().canskill);
  g.StepSeconds(0.55f);
  EXPECT_TRUE(g.gm().canskill);
}

TEST_F(Launcher, AimedLaunchGoesAlongTheLauncher) {
  CellBox* cube = g.gm().cellBoxNow.Get();
  auto* body = cube->gameObject().GetComponent<eng::Rigidbody>();
  g.Press({540, 600});
  g.StepFrames(1);
  g.MoveTo({540 + 150, 600});  // +10 degrees
  g.StepFrames(1);
  g.Release({540 + 150, 600});
  ASSERT_TRUE(g.StepUntil([&] { return glm::length(body->velocity()) > 1.0f; }, 0.2f));
  const glm::vec3 v = body->velocity();
  // Forward of yaw +10 is (sin 10, 0, cos 10); the push is backward along it.
  EXPECT_NEAR(std::atan2(-v.x, -v.z), glm::radians(10.0f), glm::radians(0.5f));
  // LaunchForce is negative, as the push goes backward along the launcher, so the measured speed
  // is negated before the two are compared.
  EXPECT_NEAR(GameManager::LaunchForce(2) * 0.02f / body->mass(), -glm::length(glm::vec2(v.x, v.z)), 1.5f);
  g.StepFrames(1);
  EXPECT_NEAR(SignedYaw(pivot()), 0.0f, 1e-4f);  // back to straight once released
}

TEST_F(Launcher, OneLaunchPerWaitingCube) {
  g.Press({540, 600});
  g.StepFrames(1);
  g.Release({540, 600});
  g.StepFrames(1);
  // A second click before the next cube is ready does nothing, and neither does a direct second launch.
  g.Press({540, 600});
  g.StepFrames(1);
  g.Release({540, 600});
  g.StepFrames(1);
  // This call goes past the pointer input, so it checks the gate in the launch itself and not only
  // the one on clicks.
  g.gm().ReleaseToShoot(false);
  EXPECT_EQ(g.gm().shootCount, 1);
  EXPECT_EQ(g.gm().allCellBoxList.size(), 1u);
}

TEST_F(Launcher, TouchCancelLaunchesOnceEvenWithAMouseRelease) {
  auto& input = eng::InputSystem::Of(g.world());
  // The same gesture arrives both as a touch and as a mouse button, in the same frames. The
  // cancelled touch and the mouse release must together give one launch, not two.
  input.PushTouch(0, eng::TouchPhase::Began, {540, 600});
  input.PushMouseButton(0, true, {540, 600});
  g.StepFrames(1);
  input.PushTouch(0, eng::TouchPhase::Canceled, {540, 600});
  input.PushMouseButton(0, false, {540, 600});
  g.StepFrames(1);
  EXPECT_EQ(g.gm().shootCount, 1);
}

TEST_F(Launcher, PressOnAUiElementDoesNotAim) {
  auto& input = eng::InputSystem::Of(g.world());
  eng::GameObject* button = g.gm().quitBtn.Get();
  // The tester answers with the quit button for every point, so the press counts as on the UI
  // wherever it lands.
  input.SetUiHitTester([button](glm::vec2) { return eng::ObjectRef(button); });
  g.Press({540, 600});
  g.StepFrames(1);
  g.Release({540, 600});
  g.StepFrames(1);
  EXPECT_EQ(g.gm().shootCount, 0);
  EXPECT_TRUE(g.gm().canShoot);
}

TEST_F(Launcher, LaunchedCubeThatTouchesOnlyTheFloorRefillsAfterTwoSeconds) {
  // The first cube is kept for comparison: the refill is seen when BoxNow points at another
  // object.
  eng::GameObject* first = g.gm().BoxNow.Get();
  g.Shoot();
  const double launchedAt = g.world().clock().time;
  ASSERT_TRUE(g.StepUntil([&] { return g.gm().BoxNow.Get() != first; }, 3.0f));
  EXPECT_NEAR(g.world().clock().time - launchedAt, 2.0, 0.05);
  CellBox* c = first->GetComponent<CellBox>();
  // When the refill comes from the two-second wait, canover is already true with it. After a hit
  // on another cube it follows only half a second later, as the next test shows.
  EXPECT_FALSE(c->newbone);
  EXPECT_TRUE(c->canover);
  EXPECT_EQ(g.gm().times, 3);
}

TEST_F(Launcher, LaunchedCubeHittingACubeRefillsAtOnceAndMayEndTheGameHalfASecondLater) {
  // A cube in the way, of another value so nothing merges.
  g.PlaceCube(64, {0, 0, -24});
  eng::GameObject* first = g.gm().BoxNow.Get();
  CellBox* shot = first->GetComponent<CellBox>();
  g.Shoot();
  const double launchedAt = g.world().clock().time;
  ASSERT_TRUE(g.StepUntil([&] { return g.gm().BoxNow.Get() != first; }, 3.0f));
  const double touchedAt = g.world().clock().time;
  // Less than 1.9 s shows that the contact brought the refill and not the two-second wait.
  EXPECT_LT(touchedAt - launchedAt, 1.9);
  EXPECT_FALSE(shot->newbone);
  EXPECT_FALSE(shot->canover);
  // The 0.6 s limit only bounds the wait; the next check holds the delay itself to 0.5 s, give or
  // take 0.05, counted from the refill.
  EXPECT_TRUE(g.StepUntil([&] { return shot->canover; }, 0.6f));
  EXPECT_NEAR(g.world().clock().time - touchedAt, 0.5, 0.05);
}

}  // namespace
}  // namespace game::test
