// The award flight: items burst out of a point and fly into a counter on their timeline, the counter
// refreshed per landing, the callback once after the last; a count of 0 runs only the callback; no UIRoot
// canvas, nothing at all; and a session's end takes its flights with it.
#include "GameFixture.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/UiAnimator.h"
#include "game/app/EffectManagerFly.h"
#include "game/app/FlyCounter.h"
#include "game/scene/GameScene.h"
#include "game/scene/SessionReport.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace game::test {
namespace {

// The flight's target in these tests. It counts its Reflash calls, so a test can compare the
// number of landings with the number of items.
class Counter : public eng::Component, public FlyCounter {
 public:
  int refreshed = 0;
  void Reflash() override { ++refreshed; }
};

// Members are initialised in the order they are declared, so g must stay first: canvas, counter
// and fly are all taken from its world. The references stay bound to the same objects for the
// whole test.
struct Scene {
  GameFixture g;
  eng::GameObject& canvas = *g.world().FindWithTag("UIRoot");
  Counter& counter = g.world().CreateObject("cell").AddComponent<Counter>();
  EffectManagerFly& fly = EffectManagerFly::Instance(g.world());
  int callbacks = 0;

  // Looks only at the canvas's direct children. An object already marked destroyed may still hang
  // under its parent, so it is filtered out and not counted as flying.
  std::vector<eng::GameObject*> Items() {
    std::vector<eng::GameObject*> out;
    for (eng::Transform* t : canvas.transform().children()) {
      if (t->gameObject().name() == "FlyItem" && !t->gameObject().destroyed()) out.push_back(&t->gameObject());
    }
    return out;
  }
  void Start(int count, const char* path = "SkillPrefab/Bomb", bool gold = false) {
    // The callback captures this, so the Scene must stay where it is while a flight is running.
    auto done = [this] { ++callbacks; };
    if (gold) {
      fly.ShowAwardEffectGold(counter.gameObject().ref(), kFrom, kTo, canvas.transform(), path, -1, count, done);
    } else {
      fly.ShowAwardEffect(counter.gameObject().ref(), kFrom, kTo, canvas.transform(), path, -1, count, done);
    }
  }
  static constexpr glm::vec3 kFrom{300.0f, 800.0f, 0.0f};
  static constexpr glm::vec3 kTo{900.0f, 2200.0f, 0.0f};
};

TEST(AwardFlight, ItemsScatterThenFlyIntoTheCounterAndTheCallbackRunsOnceAfterTheLast) {
  struct Case {
    bool gold;
    EffectManagerFly::Timing timing;
  };
  for (const Case& c : {Case{false, EffectManagerFly::kIcons}, Case{true, EffectManagerFly::kGold}}) {
    SCOPED_TRACE(c.gold ? "gold" : "icons");
    Scene s;
    const double t0 = s.g.world().clock().time;
    s.Start(5, c.gold ? "Fly/flygold" : "SkillPrefab/Bomb", c.gold);
    std::vector<eng::GameObject*> items = s.Items();
    ASSERT_EQ(items.size(), 5u);
    for (eng::GameObject* item : items) {
      EXPECT_EQ(item->transform().position(), Scene::kFrom) << "every item starts at the start";
      const eng::UiAnimator* anim = item->GetComponentInChildren<eng::UiAnimator>();
      ASSERT_NE(anim, nullptr);
      EXPECT_EQ(anim->lastPlayed(), "jump");
    }
    EXPECT_EQ(s.fly.flights(), 1);
    EXPECT_EQ(s.fly.flyingItems(), 5);

    // Each item scatters within 5 units of 40 canvas units of the start before it heads for the target.
    const float reach = EffectManagerFly::kScatter * EffectManagerFly::kScatterUnit + 1.0f;
    // Landed items are destroyed during the loop, so they are followed by reference, which gives
    // null once the object is gone; the raw pointers in items must not be used from here on.
    std::vector<eng::ObjectRef> refs;
    for (eng::GameObject* item : items) refs.push_back(item->ref());
    double lastLanding = 0.0;
    std::vector<int> landedAt;
    // Ends at the callback, or after 5 s of game time, so a flight that never finishes fails the
    // check below instead of looping forever.
    while (s.g.world().clock().time - t0 < 5.0 && s.callbacks == 0) {
      s.g.StepFrames(1);
      const double t = s.g.world().clock().time - t0;
      for (const eng::ObjectRef& r : refs) {
        // Before scatterMin no item may have turned towards the target yet, so the scatter limit
        // holds for all of them: 5 * 40 + 1 = 201 units, against about 1523 from start to target.
        if (const eng::GameObject* o = r.Get(); o && t < c.timing.scatterMin) {
          EXPECT_LE(glm::distance(o->transform().position(), Scene::kFrom), reach);
        }
      }
      // Landings that share a frame add one entry, and a later frame may add another to catch up.
      // The size never passes the count, so the last landing still sets lastLanding.
      if (s.counter.refreshed > static_cast<int>(landedAt.size())) {
        landedAt.push_back(s.counter.refreshed);
        lastLanding = t;
      }
    }
    EXPECT_EQ(s.callbacks, 1);
    EXPECT_EQ(s.counter.refreshed, 5) << "one refresh per landing";
    EXPECT_GE(lastLanding, c.timing.scatterMin + c.timing.flyMin);
    // A landing is only seen after a whole frame, hence the extra 2/64 s, about 0.03 s, on the
    // longest scatter plus the longest flight.
    EXPECT_LE(lastLanding, c.timing.scatterMax + c.timing.flyMax + 2.0 / 64.0);
    EXPECT_TRUE(s.Items().empty()) << "landed items go";
    EXPECT_EQ(s.fly.flights(), 0);
    s.g.StepSeconds(1.0f);
    EXPECT_EQ(s.callbacks, 1);
  }
}

TEST(AwardFlight, ACountOfZeroRunsOnlyTheCallback) {
  Scene s;
  s.Start(0);
  // Checked before any frame is stepped: the callback runs inside the call itself.
  EXPECT_EQ(s.callbacks, 1);
  EXPECT_TRUE(s.Items().empty());
  EXPECT_EQ(s.fly.flights(), 0);
  s.g.StepSeconds(2.0f);
  EXPECT_EQ(s.counter.refreshed, 0);
}

TEST(AwardFlight, WithoutAUIRootCanvasNothingFliesAndTheCallbackNeverRuns) {
  Scene s;
  // The canvas is still passed to the flight and still searched by Items; only its tag is gone, so
  // it is the tag that decides.
  s.canvas.SetTag("Untagged");
  // Even a count of 0, which otherwise runs the callback at once, must do nothing here.
  for (int count : {0, 3}) s.Start(count);
  EXPECT_TRUE(s.Items().empty());
  s.g.StepSeconds(4.0f);
  EXPECT_EQ(s.callbacks, 0);
  EXPECT_EQ(s.counter.refreshed, 0);
}

TEST(AwardFlight, AMissingTemplateLandsAtOnce) {
  Scene s;
  s.Start(3, "SkillPrefab/NoSuchIcon");
  EXPECT_TRUE(s.Items().empty());
  // Unlike a missing canvas, a missing template still runs the callback, once for all three items
  // and before any frame.
  EXPECT_EQ(s.callbacks, 1);
  EXPECT_EQ(s.fly.flights(), 0);
}

TEST(AwardFlight, EndsWithTheSession) {
  for (const char* exit : {"restart", "menu"}) {
    SCOPED_TRACE(exit);
    Scene s;
    s.g.StartEndless();
    s.Start(10, "Fly/flygold", true);
    // Half a second in, all ten items are still in the air, as the report confirms, so the exit
    // cuts a running flight.
    s.g.StepSeconds(0.5f);
    const nlohmann::json during = SessionReport::Build(s.g.world(), s.g.gm(), &s.g.store(), "endless");
    EXPECT_EQ(during["effects"]["flights"], 1);
    EXPECT_EQ(during["effects"]["flyingItems"], 10);
    if (std::string(exit) == "restart") s.g.gm().ResetLevel(false, false);
    else s.g.gm().ClearSceneWhenBackToMenu();
    s.g.StepFrames(1);
    EXPECT_TRUE(s.Items().empty());
    // Stepping on shows that the cut flight leaves nothing behind to refresh the counter or run
    // the callback later.
    s.g.StepSeconds(4.0f);
    EXPECT_EQ(s.callbacks, 0);
    EXPECT_EQ(s.counter.refreshed, 0);
    EXPECT_EQ(s.fly.flights(), 0);
  }
}

TEST(AwardFlight, IsOneInstanceMadeOnFirstUse) {
  GameFixture g;
  EffectManagerFly& a = EffectManagerFly::Instance(g.world());
  EXPECT_EQ(&EffectManagerFly::Instance(g.world()), &a);
  EXPECT_EQ(a.gameObject().name(), "EffectManager");
}

}  // namespace
}  // namespace game::test
