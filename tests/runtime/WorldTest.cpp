/*
 * Checks the world's frame loop, object lifetime, activation, templates, layers, pausing and
 * seeded random numbers. Most of the tests attach small components or a system that write into a
 * shared log, step the world by a chosen time and compare the log with the exact order expected.
 * Clearing the log between steps leaves only the calls of the phase under test. Frame times are
 * chosen to decide whether a fixed step of 0.02 s falls due.
 */
#include "engine/runtime/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Records every step the world calls, with the frame number.
class Recorder : public eng::Component {
 public:
  // The log is held by reference, so tests declare it before the world: locals die in reverse
  // order, and a note made during the world's teardown still has a vector to land in.
  Recorder(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
  void Awake() override { Note("awake"); }
  void Start() override { Note("start"); }
  void Update() override { Note("update"); }
  void FixedUpdate() override { Note("fixed"); }
  void OnEnable() override { Note("enable"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }

 private:
  void Note(const char* what) { log_.push_back(name_ + ":" + what); }
  Log& log_;
  std::string name_;
};

// A system that logs its frame-loop hooks.
class PhaseSystem : public eng::WorldSystem {
 public:
  explicit PhaseSystem(Log& log) : log_(log) {}
  void OnInput(eng::World&) override { log_.push_back("input"); }
  void OnPhysicsStep(eng::World&, float dt) override {
    EXPECT_FLOAT_EQ(dt, 0.02f);
    log_.push_back("physics");
  }
  void OnLateFrame(eng::World&) override { log_.push_back("late"); }
  void OnRender(eng::World&) override { log_.push_back("render"); }

 private:
  Log& log_;
};

class Delayed : public eng::Component {
 public:
  explicit Delayed(Log& log) : log_(log) {}
  void Start() override {
    // A delay of zero still goes through the scheduler: the call runs later in the same frame,
    // after the updates, not inside Start.
    Invoke("ping", 0.0f, [this] { log_.push_back("invoke"); });
  }

 private:
  Log& log_;
};

TEST(World, FrameLoopRunsInTheFixedOrder) {
  Log log;
  eng::World world;
  world.AddSystem<PhaseSystem>(log);
  auto& obj = world.CreateObject("o");
  obj.AddComponent<Recorder>(log, "r");
  obj.AddComponent<Delayed>(log);
  // Awake and enable run inside AddComponent; start waits for the first frame.
  EXPECT_EQ(log, (Log{"r:awake", "r:enable"}));
  log.clear();

  // 0.025 s of game time: exactly one fixed step is due in the first frame.
  world.Step(0.025f);
  EXPECT_EQ(log, (Log{"input", "r:start", "r:fixed", "physics", "r:update", "invoke", "late", "render"}));
}

TEST(World, FixedStepsFollowGameTimeAndStopAtTimeScaleZero) {
  Log log;
  eng::World world;
  world.AddSystem<PhaseSystem>(log);
  world.StepSeconds(1.0f);  // 64 frames of 1/64 s
  EXPECT_EQ(world.clock().frameCount, 64);
  EXPECT_EQ(std::count(log.begin(), log.end(), "physics"), 50);  // 1 s / 0.02 s

  log.clear();
  world.clock().timeScale = 0.0f;
  world.StepSeconds(1.0f);
  EXPECT_EQ(std::count(log.begin(), log.end(), "physics"), 0);
  // A time scale of zero holds game time at 1 s while unscaled time goes on to 2 s, so no fixed
  // step falls due.
  EXPECT_NEAR(world.clock().time, 1.0, 1e-6);
  EXPECT_NEAR(world.clock().unscaledTime, 2.0, 1e-6);
}

TEST(World, UpdatesRunInCreationOrderAndNewComponentsStartNextPhase) {
  Log log;
  eng::World world;
  world.CreateObject("a").AddComponent<Recorder>(log, "a");
  world.CreateObject("b").AddComponent<Recorder>(log, "b");
  world.Step(0.01f);  // no fixed step yet
  log.clear();
  world.Step(0.01f);
  // The two frames of 0.01 s add up to one fixed step of 0.02 s, due in this second frame. Within
  // each phase all components run before the next phase begins.
  EXPECT_EQ(log, (Log{"a:fixed", "b:fixed", "a:update", "b:update"}));
}

TEST(World, DestroyEmptiesHandlesAtOnceAndFreesAtFrameEnd) {
  Log log;
  eng::World world;
  auto& parent = world.CreateObject("parent");
  auto& child = world.CreateObject("child", &parent.transform());
  auto& rec = child.AddComponent<Recorder>(log, "c");
  eng::ObjectRef parentRef(parent);
  eng::ObjectRef childRef(child);
  eng::Ref<Recorder> recRef(rec);
  world.Step();
  // The handles must be full here, or finding them empty after the destroy would prove nothing.
  ASSERT_TRUE(childRef);
  ASSERT_TRUE(recRef);

  // Destroying the parent takes the child and its component along, so all three handles empty
  // before another frame runs.
  world.Destroy(parent);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recRef);
  EXPECT_EQ(log.back(), "c:destroy");
  EXPECT_EQ(world.ObjectCount(), 0u);
  EXPECT_EQ(world.Find("child"), nullptr);
  world.Step();

  // The slot is reused with a new generation: the stale handle stays empty.
  auto& fresh = world.CreateObject("fresh");
  // Either freed slot may be taken first, so the test accepts both indices. The stale handles
  // still report their old ids.
  EXPECT_TRUE(fresh.id().index == parentRef.Id().index || fresh.id().index == childRef.Id().index);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_TRUE(eng::ObjectRef(fresh));
}

TEST(World, DestroyInsideUpdateStopsLaterStepsOfThatFrame) {
  struct Killer : eng::Component {
    eng::ObjectRef victim;
    void Update() override {
      if (victim) world().Destroy(victim.Get());
    }
  };
  Log log;
  eng::World world;
  // Killer is created before the victim, so its Update runs first and the victim never reaches its
  // own in that frame.
  auto& k = world.CreateObject("k").AddComponent<Killer>();
  auto& v = world.CreateObject("v");
  v.AddComponent<Recorder>(log, "v");
  k.victim = v;
  log.clear();
  world.Step(0.01f);
  EXPECT_EQ(log, (Log{"v:start", "v:disable", "v:destroy"}));
}

TEST(World, DestroyStopsRoutinesAndDelayedCallsOfTheObject) {
  struct Timed : eng::Component {
    int* hits;
    explicit Timed(int* h) : hits(h) {}
    eng::Routine Loop() {
      for (;;) {
        co_await eng::WaitSeconds{0.1f};
        ++*hits;
      }
    }
    void Start() override {
      StartRoutine(Loop());
      // Adding 100 makes a delayed call that outlived its object plain to see beside the routine's
      // single hits.
      Invoke("late", 0.5f, [this] { *hits += 100; });
    }
  };
  int hits = 0;
  eng::World world;
  auto& o = world.CreateObject("o");
  o.AddComponent<Timed>(&hits);
  world.StepSeconds(0.25f);
  // Waits of 0.1 s end near 0.1 and 0.2 s, giving two hits by 0.25 s; the delayed call at 0.5 s is
  // still pending.
  EXPECT_EQ(hits, 2);
  world.Destroy(o);
  world.StepSeconds(1.0f);
  EXPECT_EQ(hits, 2);
  // Zero counts show that the routine and the call were removed from the scheduler, not merely
  // kept from running.
  EXPECT_EQ(world.scheduler().RoutineCount(), 0u);
  EXPECT_EQ(world.scheduler().PendingCallCount(), 0u);
}

TEST(World, DelayedDestroy) {
  eng::World world;
  auto& o = world.CreateObject("o");
  eng::ObjectRef ref(o);
  world.Destroy(o, 0.5f);
  // Stops at about 0.45 s, short of the delay; the next 0.1 s carries the clock past 0.5 s.
  world.StepSeconds(0.45f);
  EXPECT_TRUE(ref);
  world.StepSeconds(0.1f);
  EXPECT_FALSE(ref);
}

TEST(World, InactiveObjectsSkipStepsAndStartWhenActivated) {
  Log log;
  eng::World world;
  auto& parent = world.CreateObject("p");
  auto& child = world.CreateObject("c", &parent.transform());
  parent.SetActive(false);
  child.AddComponent<Recorder>(log, "c");
  // A component under an inactive parent is still awakened at once, but enable, start and update
  // wait until the whole chain of parents is active.
  EXPECT_EQ(log, (Log{"c:awake"}));
  world.StepFrames(3);
  EXPECT_EQ(log, (Log{"c:awake"}));
  EXPECT_FALSE(child.activeInHierarchy());
  // Find passes over inactive objects, though the child still exists.
  EXPECT_EQ(world.Find("c"), nullptr);

  parent.SetActive(true);
  world.Step(0.01f);
  EXPECT_EQ(log, (Log{"c:awake", "c:enable", "c:start", "c:update"}));
  ASSERT_NE(world.Find("c"), nullptr);
}

TEST(World, TemplatesBuildTreesUnderAParent) {
  struct Marker : eng::Component {};
  eng::World world;
  // The builder receives the parent given to Instantiate and must return the root of the tree it
  // made, which becomes the result.
  world.RegisterTemplate("Cube", [](eng::World& w, eng::Transform* parent) -> eng::GameObject& {
    auto& root = w.CreateObject("Cube", parent);
    root.SetTag("2");
    auto& face = w.CreateObject("Face", &root.transform());
    face.AddComponent<Marker>();
    return root;
  });
  auto& pool = world.CreateObject("shootPool");
  pool.transform().SetLocalPosition({0, 0, -6});
  eng::GameObject* cube = world.Instantiate("Cube", &pool.transform());
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(cube->transform().parent(), &pool.transform());
  EXPECT_TRUE(cube->CompareTag("2"));
  EXPECT_NE(cube->GetComponentInChildren<Marker>(), nullptr);
  // The marker sits on the Face child, so a search of the root alone finds nothing.
  EXPECT_EQ(cube->GetComponent<Marker>(), nullptr);
  EXPECT_EQ(world.FindAllWithTag("2").size(), 1u);
  EXPECT_EQ(world.Instantiate("Missing"), nullptr);
}

TEST(World, LayersByName) {
  eng::World world;
  EXPECT_EQ(world.LayerFromName("Default"), 0);
  EXPECT_EQ(world.LayerFromName("UI"), 5);
  const int cubes = world.LayerFromName("Cubes");
  // Asking again for a name returns the number it already has instead of taking another layer.
  EXPECT_EQ(world.LayerFromName("Cubes"), cubes);
  EXPECT_EQ(world.LayerName(cubes), "Cubes");
  // Each layer sets the bit of its number: Default is 0 and gives 1, and a layer numbered 6 would
  // add 64.
  EXPECT_EQ(world.MaskFromNames({"Default", "Cubes"}), (1u | (1u << cubes)));
}

TEST(World, AnAppInTheBackgroundRunsNoFramesAndHearsItsPauseAndResume) {
  struct Listener : eng::Component {
    Log* log = nullptr;
    int updates = 0;
    void Update() override { ++updates; }
    void OnApplicationPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
  };
  Log log;
  eng::World world;
  auto& l = world.CreateObject("app").AddComponent<Listener>();
  l.log = &log;
  // The log is passed as a parameter, not captured: the lambda is a temporary that dies after this
  // statement, while the coroutine lives on and keeps its own copy of the parameter, here a
  // reference to the log.
  l.StartRoutine([](Log& out) -> eng::Routine {
    co_await eng::WaitRealSeconds{0.5f};
    out.push_back("real wait over");
  }(log));
  // Eight frames of 1/64 s make 0.125 s, so the wait of 0.5 s is still open when the pause comes.
  world.StepFrames(8);
  world.SetApplicationPaused(true);
  world.SetApplicationPaused(true);  // heard once
  const double gameTime = world.clock().time;
  const auto frames = world.clock().frameCount;
  const int updates = l.updates;
  world.StepSeconds(1.0f);
  EXPECT_EQ(world.clock().time, gameTime);
  EXPECT_EQ(world.clock().frameCount, frames);
  EXPECT_EQ(l.updates, updates);
  EXPECT_EQ(log, (Log{"pause"})) << "real-time waits are due, but nothing runs in the background";
  world.SetApplicationPaused(false);
  world.Step();
  EXPECT_EQ(log, (Log{"pause", "resume", "real wait over"}));
  // The second spent in the background is not made up: one step after resuming gives one update.
  EXPECT_EQ(l.updates, updates + 1);
}

TEST(World, RandomRangesIncludeBothEnds) {
  // A fixed seed makes the draws repeatable, so reaching both ends within 2000 draws does not
  // depend on luck from run to run.
  eng::World world({.seed = 42});
  bool lo = false, hi = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = world.random().Range(-2, 2);
    ASSERT_GE(v, -2);
    ASSERT_LE(v, 2);
    lo |= v == -2;
    hi |= v == 2;
  }
  EXPECT_TRUE(lo && hi);
  eng::World same({.seed = 42});
  eng::World again({.seed = 42});
  // Each world has its own generator, so drawing from one does not advance the other and equal
  // seeds stay in step.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(same.random().Range(0, 1000), again.random().Range(0, 1000));
}

}  // namespace
