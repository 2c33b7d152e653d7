// Trigger contacts: first contact once, contact stay on every step, contact end on separation, disable,
// deactivation and destruction; both sides hear them, in creation order; callbacks may destroy things.
#include "PhysicsFixture.h"

#include <algorithm>

namespace physics_test {
namespace {

struct PairCase {
  const char* name;
  BoxSpec a;
  BoxSpec b;
};

class TriggerPairs : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(TriggerPairs, BothSidesGetOneEnterAndAStayEveryStep) {
  const PairCase& c = GetParam();
  auto& a = Box("a", c.a);
  auto& b = Box("b", c.b);
  auto& la = a.AddComponent<ContactLog>();
  auto& lb = b.AddComponent<ContactLog>();
  Steps(10);
  for (ContactLog* l : {&la, &lb}) {
    EXPECT_EQ(l->enters, 1);
    EXPECT_EQ(l->stays, 10);  // the step of the first contact included
    EXPECT_EQ(l->exits, 0);
  }
  EXPECT_EQ(la.others.front(), "b");
  EXPECT_EQ(lb.others.front(), "a");
  EXPECT_EQ(physics.TriggerPairCount(), 1u);
}

const BoxSpec kFloating{.position = {0, 5, 0}, .gravity = false};
INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerPairs,
    ::testing::Values(
        PairCase{"TriggerAndTrigger", {.position = {0, 5, 0}, .trigger = true, .gravity = false},
                 {.position = {0.5f, 5, 0}, .trigger = true, .gravity = false}},
        PairCase{"TriggerAndSolidBody", {.position = {0, 5, 0}, .trigger = true, .gravity = false},
                 {.position = {0.5f, 5.2f, 0}, .gravity = false}},
        PairCase{"StaticTriggerAndBody", {.position = {0, 5, 0}, .size = {20, 1, 1}, .body = false, .trigger = true},
                 {.position = {3, 5.4f, 0}, .gravity = false}},
        PairCase{"BodyTriggerAndStaticSolid", {.position = {0, 5, 0}, .trigger = true, .gravity = false},
                 {.position = {0, 4.5f, 0}, .size = {20, 1, 20}, .body = false}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PhysicsTest, PairsWithoutATriggerOrABodyOrWithinOneBodyReportNothing) {
  auto& s1 = Box("s1", {.position = {0, 5, 0}, .body = false, .trigger = true});
  auto& s2 = Box("s2", {.position = {0.5f, 5, 0}, .body = false});  // two static colliders
  auto& d1 = Box("d1", {.position = {10, 5, 0}, .gravity = false});
  auto& d2 = Box("d2", {.position = {10.5f, 5, 0}, .gravity = false});  // two solids
  auto& own = Box("own", {.position = {20, 5, 0}, .gravity = false});
  own.AddComponent<eng::BoxCollider>().SetIsTrigger(true);  // a body's own trigger around its own box
  std::vector<ContactLog*> logs;
  for (auto* o : {&s1, &s2, &d1, &d2, &own}) logs.push_back(&o->AddComponent<ContactLog>());
  Steps(5);
  for (auto* l : logs) EXPECT_EQ(l->enters + l->stays + l->exits, 0);
}

TEST_F(PhysicsTest, SeparatingEndsTheContactOnceAndTouchingAgainStartsANewOne) {
  auto& a = Box("a", {.position = {0, 5, 0}, .trigger = true, .gravity = false});
  auto& b = Box("b", {.position = {0.9f, 5, 0}, .gravity = false});
  auto& la = a.AddComponent<ContactLog>();
  auto& lb = b.AddComponent<ContactLog>();
  Steps(3);
  b.transform().SetPosition({5, 5, 0});
  Steps(3);
  EXPECT_EQ(la.exits, 1);
  EXPECT_EQ(lb.exits, 1);
  EXPECT_EQ(la.stays, 3);
  b.transform().SetPosition({0.9f, 5, 0});
  Steps(2);
  EXPECT_EQ(la.enters, 2);
  EXPECT_EQ(lb.enters, 2);
  EXPECT_EQ(la.stays, 5);
}

TEST_F(PhysicsTest, DisablingDeactivatingOrDestroyingOneSideEndsTheContact) {
  // Disable the collider: both sides hear the end (the disabled side's object is still alive).
  {
    auto& a = Box("a", {.position = {0, 5, 0}, .trigger = true, .gravity = false});
    auto& b = Box("b", {.position = {0.5f, 5, 0}, .gravity = false});
    auto& la = a.AddComponent<ContactLog>();
    auto& lb = b.AddComponent<ContactLog>();
    Steps(2);
    b.GetComponent<eng::BoxCollider>()->SetEnabled(false);
    Steps(3);
    EXPECT_EQ(la.exits, 1);
    EXPECT_EQ(lb.exits, 1);
    EXPECT_EQ(la.stays, 2);
    b.GetComponent<eng::BoxCollider>()->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(la.enters, 2);
    world.Destroy(a);
    world.Destroy(b);
    Steps(1);
  }
  // Deactivate the object: the other side hears the end; the inactive one hears nothing.
  {
    auto& a = Box("a2", {.position = {0, 5, 0}, .trigger = true, .gravity = false});
    auto& b = Box("b2", {.position = {0.5f, 5, 0}, .gravity = false});
    auto& la = a.AddComponent<ContactLog>();
    auto& lb = b.AddComponent<ContactLog>();
    Steps(2);
    b.SetActive(false);
    Steps(3);
    EXPECT_EQ(la.exits, 1);
    EXPECT_EQ(lb.exits, 0);
    EXPECT_EQ(la.stays, 2);
    world.Destroy(a);
    world.Destroy(b);
    Steps(1);
  }
  // Destroy one side between frames: the other hears the end, naming the destroyed collider.
  {
    auto& a = Box("a3", {.position = {0, 5, 0}, .trigger = true, .gravity = false});
    auto& b = Box("b3", {.position = {0.5f, 5, 0}, .gravity = false});
    auto& la = a.AddComponent<ContactLog>();
    Steps(2);
    world.Destroy(b);
    Steps(3);
    EXPECT_EQ(la.exits, 1);
    EXPECT_EQ(la.others.back(), "b3");
    EXPECT_EQ(la.stays, 2);
  }
  EXPECT_EQ(physics.TriggerPairCount(), 0u);
}

// Destroys an object from a late hook, as a tween's completion would.
class LateDestroyer final : public eng::WorldSystem {
 public:
  eng::ObjectRef target;
  void OnLateFrame(eng::World& w) override {
    if (eng::GameObject* o = target.Get()) w.Destroy(o);
  }
};

TEST_F(PhysicsTest, AnObjectDestroyedLateInTheFrameStillEndsItsContacts) {
  auto& late = world.AddSystem<LateDestroyer>();  // after the physics
  auto& a = Box("a", {.position = {0, 5, 0}, .trigger = true, .gravity = false});
  auto& b = Box("b", {.position = {0.5f, 5, 0}, .gravity = false});
  auto& la = a.AddComponent<ContactLog>();
  Steps(2);
  late.target = b.ref();
  Steps(2);
  EXPECT_EQ(la.exits, 1);
  EXPECT_EQ(la.others.back(), "b");
}

TEST_F(PhysicsTest, DestroyingInsideACallbackIsSafe) {
  // Three triggers overlap m; m destroys the first it meets, and then itself in its first contact stay.
  std::vector<std::string> log;
  auto& m = Box("m", {.position = {0, 5, 0}, .trigger = true, .gravity = false});
  for (int i = 0; i < 3; ++i) {
    Box("o" + std::to_string(i), {.position = {-0.6f + 0.6f * i, 5.5f, 0}, .trigger = true, .gravity = false})
        .AddComponent<ContactLog>(&log);
  }
  auto& lm = m.AddComponent<ContactLog>(&log);
  bool destroyedOne = false;
  lm.onEnter = [&](eng::Collider& other) {
    if (destroyedOne) return;
    destroyedOne = true;
    eng::ObjectRef ref = other.gameObject().ref();
    world.Destroy(other.gameObject());
    EXPECT_FALSE(ref);  // handles read empty at once
  };
  lm.onStay = [&](eng::Collider&) { world.Destroy(m); };
  Steps(3);
  auto count = [&](const std::string& entry) { return std::count(log.begin(), log.end(), entry); };
  // m met o0 first (lowest id) and destroyed it: o0 never hears of it, and m's contacts go on with o1, o2.
  EXPECT_EQ(count("enter:m:o0"), 1);
  EXPECT_EQ(count("enter:o0:m"), 0);
  EXPECT_EQ(count("enter:m:o1") + count("enter:o1:m") + count("enter:m:o2") + count("enter:o2:m"), 4);
  // m destroyed itself in its first stay: nothing more reaches it or names it, except the ends.
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& e) { return e.rfind("stay:m:", 0) == 0; }), 1);
  EXPECT_EQ(count("exit:o1:m"), 1);
  EXPECT_EQ(count("exit:o2:m"), 1);
  EXPECT_EQ(count("exit:m:o1") + count("exit:m:o2") + count("exit:o0:m"), 0);
  // o1 and o2 overlap each other and go on.
  EXPECT_EQ(count("stay:o1:o2"), 3);
}

TEST_F(PhysicsTest, CallbacksArriveInCreationOrderEntersBeforeStays) {
  std::vector<std::string> log;
  auto& a = Box("a", {.position = {0, 5, 0}, .trigger = true, .gravity = false});
  auto& b = Box("b", {.position = {0.5f, 5, 0}, .trigger = true, .gravity = false});
  auto& c = Box("c", {.position = {-0.5f, 5, 0}, .gravity = false});
  for (auto* o : {&c, &b, &a}) o->AddComponent<ContactLog>(&log);
  Steps(1);
  const std::vector<std::string> expected = {
      "enter:a:b", "enter:b:a", "enter:a:c", "enter:c:a", "enter:b:c", "enter:c:b",
      "stay:a:b",  "stay:b:a",  "stay:a:c",  "stay:c:a",  "stay:b:c",  "stay:c:b"};
  EXPECT_EQ(log, expected);
}

TEST_F(PhysicsTest, TriggersFollowTheirBodyAndScale) {
  // A body whose only collider is a trigger on a child object flies through a static box.
  auto& mover = world.CreateObject("mover");
  mover.transform().SetPosition({0, 5, 0});
  auto& rb = mover.AddComponent<eng::Rigidbody>();
  rb.SetUseGravity(false);
  auto& sensor = world.CreateObject("sensor", &mover.transform());
  sensor.AddComponent<eng::BoxCollider>().SetIsTrigger(true);
  auto& target = Box("target", {.position = {10, 5, 0}, .body = false});
  auto& log = target.AddComponent<ContactLog>();
  auto& moverLog = mover.AddComponent<ContactLog>();  // the body's object hears its children's contacts
  rb.SetVelocity({20, 0, 0});
  Steps(40);
  EXPECT_GT(mover.transform().position().x, 15.0f);
  EXPECT_EQ(log.enters, 1);
  EXPECT_EQ(log.exits, 1);
  EXPECT_EQ(moverLog.enters, 1);

  auto& small = Box("small", {.position = {30, 5, 0}, .size = {1, 1, 1}, .trigger = true, .gravity = false});
  auto& far = Box("far", {.position = {31.5f, 5, 0}, .gravity = false});
  auto& farLog = far.AddComponent<ContactLog>();
  Steps(2);
  EXPECT_EQ(farLog.enters, 0);
  small.transform().SetLocalScale(2.5f);  // now reaches x = 31.25 > 31.0
  Steps(2);
  EXPECT_EQ(farLog.enters, 1);
}

TEST_F(PhysicsTest, ASleepingBodyKeepsItsContactWithAStaticTrigger) {
  Floor();
  auto& line = Box("red", {.position = {0, 0.5f, 0}, .size = {20, 1, 0.2f}, .body = false, .trigger = true});
  auto& cube = Box("cube", {.position = {0, 0.5f, 0}});
  auto& log = line.AddComponent<ContactLog>();
  Steps(200);
  ASSERT_TRUE(Body(cube).IsSleeping());
  EXPECT_EQ(log.enters, 1);
  EXPECT_EQ(log.stays, 200);
}

}  // namespace
}  // namespace physics_test
