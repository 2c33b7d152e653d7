// Programmer errors in the runtime: with the engine's checks on (debug and sanitizer builds) each one stops
// the program with its message; with them off, the runtime carries on safely as it always did.
#include "engine/log/Assert.h"
#include "engine/runtime/World.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class Probe : public eng::Component {
 public:
  void Update() override { ++updates; }
  int updates = 0;
};

struct Case {
  const char* name;
  const char* message;                          // what the check says
  std::function<void(eng::World&)> mistake;     // the wrong call
  std::function<void(eng::World&)> thenSafely;  // what holds afterwards when checks are off
};

const Case kCases[] = {
    {"EmptyHandle", "reached through an empty handle",
     [](eng::World&) {
       eng::ObjectRef empty;
       (void)empty->name();
     },
     nullptr},
    {"ComponentOnDestroyedObject", "component added to a destroyed object",
     [](eng::World& w) {
       eng::GameObject& o = w.CreateObject("doomed");
       w.Destroy(o);
       o.AddComponent<Probe>();
     },
     [](eng::World& w) {
       w.StepFrames(2);  // the object's memory goes; the late component must not be stepped after it
       EXPECT_EQ(w.Find("doomed"), nullptr);
     }},
    {"ParentingCycle", "parenting cycle",
     [](eng::World& w) {
       eng::GameObject& a = w.CreateObject("a");
       eng::GameObject& b = w.CreateObject("b", &a.transform());
       a.transform().SetParent(&b.transform());
     },
     [](eng::World& w) { EXPECT_EQ(w.Find("a")->transform().parent(), nullptr); }},
    {"ParentOfAnotherWorld", "parent of another world",
     [](eng::World& w) {
       eng::World other;
       w.CreateObject("child", &other.CreateObject("parent").transform());
     },
     [](eng::World& w) { EXPECT_EQ(w.Find("child")->transform().parent(), nullptr); }},
    {"DelayedCallWithoutFunction", "delayed call without a function",
     [](eng::World& w) { w.CreateObject("host").AddComponent<Probe>().Invoke("Nothing", 0.1f, nullptr); },
     [](eng::World& w) {
       w.StepSeconds(0.2f);
       EXPECT_FALSE(w.Find("host")->GetComponent<Probe>()->IsInvoking());
     }},
};

class ProgrammerError : public testing::TestWithParam<Case> {};

TEST_P(ProgrammerError, StopsWithItsMessageOrIsSurvived) {
  const Case& c = GetParam();
  if (eng::kAssertsOn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
          eng::World world;
          c.mistake(world);
        },
        c.message);
    return;
  }
  if (!c.thenSafely) GTEST_SKIP() << "undefined without the checks";
  eng::World world;
  c.mistake(world);
  c.thenSafely(world);
}

INSTANTIATE_TEST_SUITE_P(Runtime, ProgrammerError, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

}  // namespace
