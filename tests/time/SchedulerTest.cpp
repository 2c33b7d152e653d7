/*
 * Checks how coroutine routines and named delayed calls run against the world's frame clock. A
 * test starts work through a component, steps the world by frames or seconds, then compares logs
 * and counters with what should have run by then. Nothing runs between steps except a routine's
 * opening stretch, which runs inside the call that starts it. Both kinds of work can wait on game
 * time, which the clock's time scale can stop, or on real time, which it cannot.
 */
#include "engine/runtime/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Host : public eng::Component {};

// The world must be declared before the host pointer, since members initialise in declaration
// order and the pointer's initialiser creates its object in that world. Googletest builds a new
// fixture for each test, so no routine or call carries over.
struct Fixture : testing::Test {
  eng::World world;
  Host* host = &world.CreateObject("host").AddComponent<Host>();
};

using Routines = Fixture;
using DelayedCalls = Fixture;

TEST_F(Routines, RunToFirstWaitAtOnceThenResumeWhenDue) {
  std::vector<std::string> log;
  // The lambda stays in a named local because a coroutine reads its captures through the closure
  // object, which must still exist at each resume.
  auto seq = [&]() -> eng::Routine {
    log.push_back("a");
    co_await eng::WaitSeconds{0.5f};
    log.push_back("b");
    co_await eng::NextFrame{};
    log.push_back("c");
  };
  auto h = host->StartRoutine(seq());
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  EXPECT_TRUE(world.scheduler().IsRunning(h));
  world.StepSeconds(0.45f);
  EXPECT_EQ(log.size(), 1u);
  while (log.size() < 2 && world.clock().time < 1.0) world.Step();
  // A wait can only end on a frame, so the resume may be off the due time by up to one step of
  // 1/64 s.
  EXPECT_NEAR(world.clock().time, 0.5, 1.0 / 64 + 1e-6);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  world.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(world.scheduler().IsRunning(h));
}

TEST_F(Routines, GameTimeWaitsStopAtTimeScaleZeroRealTimeWaitsGoOn) {
  int game = 0, real = 0;
  auto g = [&]() -> eng::Routine {
    co_await eng::WaitSeconds{0.2f};
    ++game;
  };
  auto r = [&]() -> eng::Routine {
    co_await eng::WaitRealSeconds{0.2f};
    ++real;
  };
  world.clock().timeScale = 0.0f;
  host->StartRoutine(g());
  host->StartRoutine(r());
  world.StepSeconds(1.0f);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(real, 1);
  world.clock().timeScale = 1.0f;
  // None of the wait was used up while paused, so it takes 0.2 s of game time from here, and 0.25
  // s covers it.
  world.StepSeconds(0.25f);
  EXPECT_EQ(game, 1);
}

TEST_F(Routines, StopByHandleAndByOwner) {
  int ticks = 0;
  auto loop = [&]() -> eng::Routine {
    for (;;) {
      co_await eng::NextFrame{};
      ++ticks;
    }
  };
  auto h1 = host->StartRoutine(loop());
  host->StartRoutine(loop());
  world.StepFrames(3);
  // Two loops over three frames give 6; with one stopped, three more frames add only 3.
  EXPECT_EQ(ticks, 6);
  host->StopRoutine(h1);
  world.StepFrames(3);
  EXPECT_EQ(ticks, 9);
  host->StopAllRoutines();
  world.StepFrames(3);
  EXPECT_EQ(ticks, 9);
  EXPECT_EQ(world.scheduler().RoutineCount(), 0u);
}

TEST_F(Routines, DeactivatingTheObjectStopsItsRoutines) {
  int ticks = 0;
  auto loop = [&]() -> eng::Routine {
    for (;;) {
      co_await eng::NextFrame{};
      ++ticks;
    }
  };
  host->StartRoutine(loop());
  world.StepFrames(2);
  host->gameObject().SetActive(false);
  world.StepFrames(2);
  EXPECT_EQ(ticks, 2);
  EXPECT_FALSE(host->StartRoutine(loop()));  // an inactive object starts none
}

TEST_F(Routines, AwaitingAChildRunsItToTheEnd) {
  std::vector<int> order;
  auto child = [&]() -> eng::Routine {
    order.push_back(1);
    co_await eng::WaitSeconds{0.1f};
    order.push_back(2);
  };
  auto parent = [&]() -> eng::Routine {
    order.push_back(0);
    co_await child();
    order.push_back(3);
  };
  host->StartRoutine(parent());
  // The child starts within the parent's await and runs to its own first wait, so 1 is logged
  // before any step.
  EXPECT_EQ(order, (std::vector<int>{0, 1}));
  world.StepSeconds(0.2f);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(Routines, AStopFromInsideTheRoutineIsSafe) {
  int after = 0;
  auto self = [&]() -> eng::Routine {
    co_await eng::NextFrame{};
    // The routine is still executing when it stops itself, so it carries on to the next await and
    // is never resumed from there.
    host->StopAllRoutines();
    co_await eng::NextFrame{};
    ++after;
  };
  host->StartRoutine(self());
  world.StepFrames(4);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(world.scheduler().RoutineCount(), 0u);
}

TEST_F(DelayedCalls, ZeroDelayRunsAtTheNextResume) {
  int n = 0;
  host->Invoke("go", 0.0f, [&] { ++n; });
  EXPECT_TRUE(host->IsInvoking("go"));
  // Even a zero delay is queued and not called from inside Invoke.
  EXPECT_EQ(n, 0);
  world.Step();
  EXPECT_EQ(n, 1);
  EXPECT_FALSE(host->IsInvoking("go"));
}

TEST_F(DelayedCalls, SeveralCallsOfOneNameAllRunUnlessCancelled) {
  std::vector<int> order;
  host->Invoke("SetCanOver", 0.3f, [&] { order.push_back(2); });
  host->Invoke("SetCanOver", 0.1f, [&] { order.push_back(1); });
  host->Invoke("Other", 0.2f, [&] { order.push_back(9); });
  world.StepSeconds(0.5f);
  // Calls run by due time (0.1, 0.2, 0.3), not in the order they were made, and a repeated name
  // does not replace the earlier call.
  EXPECT_EQ(order, (std::vector<int>{1, 9, 2}));

  order.clear();
  host->Invoke("SetCanOver", 0.1f, [&] { order.push_back(1); });
  host->Invoke("SetCanOver", 0.2f, [&] { order.push_back(2); });
  host->Invoke("Other", 0.2f, [&] { order.push_back(9); });
  EXPECT_TRUE(host->IsInvoking("SetCanOver"));
  host->CancelInvoke("SetCanOver");
  EXPECT_FALSE(host->IsInvoking("SetCanOver"));
  EXPECT_TRUE(host->IsInvoking("Other"));
  world.StepSeconds(0.5f);
  EXPECT_EQ(order, (std::vector<int>{9}));
}

TEST_F(DelayedCalls, ACallCanCancelAnotherDueInTheSamePass) {
  int ran = 0;
  // Both calls fall due in the same frame and the earlier one runs first, so its cancel has to
  // take effect on a call already due.
  host->Invoke("first", 0.1f, [&] { host->CancelInvoke("second"); });
  host->Invoke("second", 0.1f, [&] { ++ran; });
  world.StepSeconds(0.2f);
  EXPECT_EQ(ran, 0);
}

TEST_F(DelayedCalls, GameTimeCallsWaitWhilePausedRealtimeCallsDoNot) {
  int game = 0, real = 0;
  world.clock().timeScale = 0.0f;
  host->Invoke("g", 0.1f, [&] { ++game; });
  host->InvokeRealtime("r", 0.1f, [&] { ++real; });
  world.StepSeconds(0.5f);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(real, 1);
}

TEST_F(DelayedCalls, CallsAreKeptPerComponent) {
  auto& other = host->gameObject().AddComponent<Host>();
  int n = 0;
  host->Invoke("x", 0.1f, [&] { ++n; });
  // Adding 10 here and 1 above makes the total show which call ran: 1 means only the host's.
  other.Invoke("x", 0.1f, [&] { n += 10; });
  other.CancelInvoke("x");
  EXPECT_TRUE(host->IsInvoking("x"));
  world.StepSeconds(0.2f);
  EXPECT_EQ(n, 1);
}

}  // namespace
