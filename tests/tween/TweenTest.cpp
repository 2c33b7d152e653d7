// Tween engine: eases, timing against the frame clock, delays, game and real time, sequences, loops,
// kills, and tweens dying with their objects.
#include "engine/runtime/World.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace {

using eng::Ease;
namespace tween = eng::tween;

constexpr float kFrame = 1.0f / 64.0f;

struct TweenTest : ::testing::Test {
  eng::World world;
  eng::GameObject& cube = world.CreateObject("cube");
  eng::Transform& t = cube.transform();
  eng::TweenSystem& tweens = eng::TweenSystem::Of(world);

  float scale() const { return t.localScale().x; }
};

TEST(Ease, TableOfValues) {
  struct Row {
    Ease ease;
    float half;
  };
  const Row rows[] = {
      {Ease::Linear, 0.5f},      {Ease::InSine, 0.29289322f},  {Ease::OutSine, 0.70710678f},
      {Ease::InOutSine, 0.5f},   {Ease::InQuad, 0.25f},        {Ease::OutQuad, 0.75f},
      {Ease::InOutQuad, 0.5f},   {Ease::InCubic, 0.125f},      {Ease::OutCubic, 0.875f},
      {Ease::InOutCubic, 0.5f},  {Ease::InBack, -0.0876975f},  {Ease::OutBack, 1.0876975f},
      {Ease::InOutBack, 0.5f},   {Ease::OutElastic, 1.015625f}, {Ease::OutBounce, 0.765625f},
  };
  for (const Row& r : rows) {
    const std::string name(eng::EaseName(r.ease));
    EXPECT_EQ(eng::EaseValue(r.ease, 0.0f), 0.0f) << name;
    EXPECT_NEAR(eng::EaseValue(r.ease, 0.5f), r.half, 1e-5f) << name;
    EXPECT_EQ(eng::EaseValue(r.ease, 1.0f), 1.0f) << name;
    // Out of range and NaN progress clamp to the ends.
    EXPECT_EQ(eng::EaseValue(r.ease, -3.0f), 0.0f) << name;
    EXPECT_EQ(eng::EaseValue(r.ease, 7.0f), 1.0f) << name;
    EXPECT_EQ(eng::EaseValue(r.ease, std::nanf("")), 0.0f) << name;
    EXPECT_EQ(eng::EaseFromName(name), r.ease);
  }
  EXPECT_FALSE(eng::EaseFromName("outsine").has_value());
}

TEST_F(TweenTest, ScaleReachesItsEndExactlyAtItsDuration) {
  tween::Scale(t, 3.0f, 0.25f).SetEase(Ease::Linear);  // 16 frames of 1/64 s
  world.StepFrames(8);
  EXPECT_FLOAT_EQ(scale(), 2.0f);
  world.StepFrames(7);
  EXPECT_LT(scale(), 3.0f);
  world.Step();
  EXPECT_EQ(t.localScale(), glm::vec3(3.0f));
  EXPECT_EQ(tweens.ActiveCount(), 0u);

  // A duration that is no whole number of frames lands exactly on the end value in the frame that
  // passes it, whatever the ease.
  tween::Scale(t, 1.7f, 0.35f).SetEase(Ease::OutSine);
  world.StepFrames(22);  // 0.34375 s
  EXPECT_NE(scale(), 1.7f);
  world.Step();
  EXPECT_EQ(t.localScale(), glm::vec3(1.7f));
}

TEST_F(TweenTest, TweenMadeDuringAFrameStartsOnTheNextOne) {
  world.Step();
  // Made mid-frame, as a component's per-frame step would: that frame does not count towards it.
  world.clock().BeginFrame(kFrame);
  tween::Scale(t, 2.0f, 2.0f * kFrame).SetEase(Ease::Linear);
  tweens.Advance(kFrame, kFrame);
  EXPECT_FLOAT_EQ(scale(), 1.0f);
  world.Step();
  EXPECT_FLOAT_EQ(scale(), 1.5f);
  world.Step();
  EXPECT_FLOAT_EQ(scale(), 2.0f);
}

TEST_F(TweenTest, DelayWaitsAndReadsTheStartValueWhenItEnds) {
  bool done = false;
  tween::Scale(t, 3.0f, 0.25f).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] { done = true; });
  world.StepFrames(16);
  EXPECT_FLOAT_EQ(scale(), 1.0f);
  t.SetLocalScale(2.0f);  // changed during the wait: the tween starts from here
  world.StepFrames(16 + 8);
  EXPECT_FLOAT_EQ(scale(), 2.5f);
  EXPECT_FALSE(done);
  world.StepFrames(8);
  EXPECT_FLOAT_EQ(scale(), 3.0f);
  EXPECT_TRUE(done);
}

TEST_F(TweenTest, GameTimeStopsAtTimeScaleZeroRealTimeGoesOn) {
  eng::GameObject& other = world.CreateObject("panel");
  bool realDone = false;
  tween::Scale(t, 2.0f, 0.5f).SetEase(Ease::Linear);
  tween::Scale(other.transform(), 2.0f, 0.5f).SetEase(Ease::Linear).SetRealTime().OnComplete([&] { realDone = true; });
  world.StepFrames(16);
  EXPECT_FLOAT_EQ(scale(), 1.5f);
  world.clock().timeScale = 0.0f;
  world.StepFrames(64);
  EXPECT_FLOAT_EQ(scale(), 1.5f);
  EXPECT_FLOAT_EQ(other.transform().localScale().x, 2.0f);
  EXPECT_TRUE(realDone);
  world.clock().timeScale = 1.0f;
  world.StepFrames(16);
  EXPECT_FLOAT_EQ(scale(), 2.0f);
}

TEST_F(TweenTest, SequenceStepsStartFromWhereTheEarlierOnesLeftAndCompleteAtTheEnd) {
  // A pop: shrink at once, overshoot, settle back in three shrinking swings.
  std::vector<std::string> log;
  auto seq = tween::NewSequence(world);
  seq.Insert(0.0f, tween::Scale(t, 0.1f, 0.0f))
      .Insert(0.01f, tween::Scale(t, 1.15f, 0.3f).SetEase(Ease::OutSine))
      .Insert(0.33f, tween::Scale(t, 0.9f, 0.15f).SetEase(Ease::OutSine))
      .Insert(0.48f, tween::Scale(t, 1.08f, 0.075f).SetEase(Ease::OutSine))
      .Insert(0.555f, tween::Scale(t, 1.0f, 0.035f).SetEase(Ease::OutSine))
      .InsertCallback(0.2f, [&] { log.push_back("mid " + std::to_string(world.clock().frameCount)); })
      .OnComplete([&] { log.push_back("end " + std::to_string(world.clock().frameCount)); });
  // Inserting the instant step did not touch the object before the sequence played.
  EXPECT_FLOAT_EQ(scale(), 1.0f);
  EXPECT_NEAR(seq.Duration(), 0.59f, 1e-6f);

  world.Step();
  EXPECT_GT(scale(), 0.1f);
  EXPECT_LT(scale(), 0.2f);
  world.StepFrames(20);  // 0.328 s: the overshoot has ended
  EXPECT_FLOAT_EQ(scale(), 1.15f);
  world.Step();  // 0.34375 s: the swing down started from the overshoot, not from the first scale
  const float p = std::sin((22.0f / 64.0f - 0.33f) / 0.15f * 3.14159265f / 2.0f);
  EXPECT_NEAR(scale(), 1.15f + (0.9f - 1.15f) * p, 1e-5f);
  world.StepFrames(21);
  EXPECT_FLOAT_EQ(scale(), 1.0f);
  // 0.2 s is passed in frame 13 (0.203 s); 0.59 s in frame 38 (0.594 s).
  EXPECT_EQ(log, (std::vector<std::string>{"mid 13", "end 38"}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceAppendsOneAfterAnother) {
  std::vector<int> order;
  auto seq = tween::NewSequence(world);
  seq.Append(tween::LocalMoveX(t, 4.0f, 0.25f).SetEase(Ease::Linear))
      .AppendCallback([&] { order.push_back(1); })
      .AppendInterval(0.25f)
      .Append(tween::LocalMoveY(t, 2.0f, 0.25f).SetEase(Ease::Linear))
      .Join(tween::Scale(t, 3.0f, 0.25f).SetEase(Ease::Linear))
      .OnComplete([&] { order.push_back(2); });
  EXPECT_FLOAT_EQ(seq.Duration(), 0.75f);
  world.StepFrames(16);
  EXPECT_EQ(t.localPosition(), glm::vec3(4.0f, 0.0f, 0.0f));
  EXPECT_EQ(order, std::vector<int>{1});
  world.StepFrames(24);
  EXPECT_FLOAT_EQ(t.localPosition().y, 1.0f);
  EXPECT_FLOAT_EQ(scale(), 2.0f);
  world.StepFrames(8);
  EXPECT_EQ(t.localPosition(), glm::vec3(4.0f, 2.0f, 0.0f));
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(TweenTest, SequenceLoopsNestingAndRealTime) {
  // Restart loops put the steps back where they started; the steps run on the sequence's real-time clock.
  int ticks = 0, done = 0;
  auto inner = tween::NewSequence(world);
  inner.Append(tween::Scale(t, 2.0f, 0.125f).SetEase(Ease::Linear));
  auto seq = tween::NewSequence(world);
  seq.Append(tween::LocalMoveX(t, 1.0f, 0.125f).SetEase(Ease::Linear))
      .AppendCallback([&] { ++ticks; })
      .Append(inner)
      .SetLoops(2)
      .SetRealTime()
      .OnComplete([&] { ++done; });
  world.clock().timeScale = 0.0f;
  world.StepFrames(20);  // loops of 0.25 s; 0.0625 s into the second: x moves again from 0, scale is back to 1
  EXPECT_FLOAT_EQ(t.localPosition().x, 0.5f);
  EXPECT_FLOAT_EQ(scale(), 1.0f);
  EXPECT_EQ(ticks, 1);
  world.StepFrames(12);
  EXPECT_EQ(t.localPosition().x, 1.0f);
  EXPECT_EQ(scale(), 2.0f);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(inner.IsActive());

  // Yoyo plays the timeline back on odd loops and ends where it started after two.
  auto back = tween::NewSequence(world);
  back.Append(tween::LocalMoveZ(t, -4.0f, 0.25f).SetEase(Ease::Linear)).SetLoops(2, eng::LoopType::Yoyo).SetRealTime();
  world.StepFrames(24);
  EXPECT_FLOAT_EQ(t.localPosition().z, -2.0f);
  world.StepFrames(8);
  EXPECT_EQ(t.localPosition().z, 0.0f);
}

TEST_F(TweenTest, KillWithAndWithoutComplete) {
  int completions = 0;
  auto a = tween::Scale(t, 3.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  world.StepFrames(16);
  a.Kill();
  EXPECT_FALSE(a.IsActive());
  world.StepFrames(64);
  EXPECT_FLOAT_EQ(scale(), 1.5f);
  EXPECT_EQ(completions, 0);

  auto b = tween::Scale(t, 3.0f, 1.0f).OnComplete([&] { ++completions; });
  world.StepFrames(3);
  b.Kill(true);
  EXPECT_FLOAT_EQ(scale(), 3.0f);
  EXPECT_EQ(completions, 1);
  b.Kill(true);  // a dead handle does nothing
  EXPECT_EQ(completions, 1);

  // By target: the sequences that hold its tweens too; other objects' tweens stay.
  eng::GameObject& other = world.CreateObject("other");
  tween::LocalMoveZ(t, -5.0f, 1.0f).OnComplete([&] { ++completions; });
  tween::NewSequence(world).Append(tween::Scale(t, 0.5f, 1.0f));
  auto kept = tween::Scale(other.transform(), 2.0f, 1.0f);
  world.Step();
  EXPECT_TRUE(tween::IsTweening(cube));
  EXPECT_EQ(tween::Kill(cube, true), 2);
  EXPECT_EQ(t.localPosition().z, -5.0f);
  EXPECT_EQ(scale(), 0.5f);
  EXPECT_EQ(completions, 2);
  EXPECT_FALSE(tween::IsTweening(cube));
  EXPECT_TRUE(kept.IsActive());
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensWithoutCallbacks) {
  eng::GameObject& other = world.CreateObject("other");
  int callbacks = 0;
  tween::Scale(t, 3.0f, 0.25f).OnComplete([&] { ++callbacks; }).OnUpdate([&] { ++callbacks; });
  auto linked = tween::NewSequence(world);
  linked.Append(tween::LocalMoveX(t, 1.0f, 0.25f)).AppendCallback([&] { ++callbacks; }).OnComplete([&] { ++callbacks; });
  // A sequence over two objects keeps playing the survivor's step.
  bool mixedDone = false;
  auto mixed = tween::NewSequence(world);
  mixed.SetLink({})
      .Insert(0.0f, tween::LocalMoveY(t, 1.0f, 0.25f).OnComplete([&] { ++callbacks; }))
      .Insert(0.0f, tween::LocalMoveY(other.transform(), 1.0f, 0.25f))
      .OnComplete([&] { mixedDone = true; });
  world.StepFrames(2);
  const int before = callbacks;
  world.Destroy(cube);
  EXPECT_EQ(tweens.ActiveCount(), 1u);  // at once: only the mixed sequence is left
  world.StepFrames(32);
  EXPECT_EQ(callbacks, before);
  EXPECT_FALSE(linked.IsActive());
  EXPECT_TRUE(mixedDone);
  EXPECT_EQ(other.transform().localPosition().y, 1.0f);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, DurationZeroAppliesAtOnce) {
  int done = 0;
  tween::Scale(t, 2.5f, 0.0f).OnComplete([&] { ++done; });
  EXPECT_EQ(t.localScale(), glm::vec3(2.5f));  // before any frame
  EXPECT_EQ(done, 0);
  world.Step();
  EXPECT_EQ(done, 1);

  // With a delay it waits like any other tween; placed in a sequence it waits for its time there.
  tween::Scale(t, 4.0f, 0.0f).SetDelay(0.25f);
  EXPECT_FLOAT_EQ(scale(), 2.5f);
  tween::NewSequence(world).Insert(0.5f, tween::LocalMoveX(t, 9.0f, 0.0f));
  EXPECT_EQ(t.localPosition().x, 0.0f);
  world.StepFrames(16);
  EXPECT_FLOAT_EQ(scale(), 4.0f);
  EXPECT_EQ(t.localPosition().x, 0.0f);
  world.StepFrames(16);
  EXPECT_EQ(t.localPosition().x, 9.0f);
}

TEST_F(TweenTest, LoopsRestartYoyoAndForever) {
  eng::GameObject& b = world.CreateObject("b");
  eng::GameObject& c = world.CreateObject("c");
  bool yoyoDone = false;
  tween::Scale(t, 2.0f, 0.25f).SetEase(Ease::Linear).SetLoops(2, eng::LoopType::Yoyo).OnComplete([&] { yoyoDone = true; });
  tween::Scale(b.transform(), 2.0f, 0.25f).SetEase(Ease::Linear).SetLoops(3);
  auto pulse = tween::Scale(c.transform(), 1.2f, 0.25f).SetEase(Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo);
  world.StepFrames(24);  // yoyo on its way back, restart half way through its second loop
  EXPECT_FLOAT_EQ(scale(), 1.5f);
  EXPECT_FLOAT_EQ(b.transform().localScale().x, 1.5f);
  world.StepFrames(8);
  EXPECT_EQ(scale(), 1.0f);  // a yoyo of two loops ends where it started
  EXPECT_TRUE(yoyoDone);
  world.StepFrames(16);
  EXPECT_EQ(b.transform().localScale().x, 2.0f);
  world.StepFrames(64 * 10);
  EXPECT_TRUE(pulse.IsActive());
  EXPECT_GE(c.transform().localScale().x, 1.0f);
  EXPECT_LE(c.transform().localScale().x, 1.2f);
  pulse.Kill(true);  // an endless loop completes at the end of its current loop
  EXPECT_FALSE(pulse.IsActive());
}

TEST_F(TweenTest, GenericValuesAndSingleAxes) {
  glm::vec4 colour(1.0f, 1.0f, 1.0f, 0.0f);
  tween::To<glm::vec4>(cube, [&] { return colour; }, [&](glm::vec4 c) { colour = c; }, glm::vec4(0, 0.5f, 1, 1), 0.25f)
      .SetEase(Ease::Linear);
  float fill = 0.0f;
  tween::To(world, [&] { return fill; }, [&](float f) { fill = f; }, 1.0f, 0.5f).SetRealTime();
  // MoveY writes only y: x moved by code meanwhile stays.
  tween::MoveY(t, 10.0f, 0.25f).SetEase(Ease::Linear);
  world.StepFrames(8);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(colour, glm::vec4(0.5f, 0.75f, 1.0f, 0.5f), 1e-6f)));
  t.SetPosition({7.0f, t.position().y, 0.0f});
  world.StepFrames(8);
  EXPECT_EQ(t.position(), glm::vec3(7.0f, 10.0f, 0.0f));
  world.StepFrames(16);
  EXPECT_EQ(fill, 1.0f);

  // Relative: the end value is an offset from the start.
  tween::LocalMoveX(t, 2.0f, 0.25f).SetRelative();
  world.StepFrames(16);
  EXPECT_FLOAT_EQ(t.localPosition().x, 9.0f);
}

TEST_F(TweenTest, Rotations) {
  tween::LocalRotate(t, glm::vec3(0.0f, 90.0f, 0.0f), 0.25f).SetEase(Ease::Linear);
  world.StepFrames(8);
  EXPECT_NEAR(t.localEulerAngles().y, 45.0f, 1e-3f);
  world.StepFrames(8);
  EXPECT_NEAR(t.localEulerAngles().y, 90.0f, 1e-3f);
  // Per axis: two full turns, a quarter of the way is half a turn.
  t.SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
  tween::LocalRotate(t, glm::vec3(0.0f, 720.0f, 0.0f), 1.0f, tween::RotateMode::PerAxis).SetEase(Ease::Linear);
  world.StepFrames(16);
  EXPECT_NEAR(t.localEulerAngles().y, 180.0f, 1e-3f);
  world.StepFrames(48);
  EXPECT_NEAR(std::fmod(t.localEulerAngles().y + 1.0f, 360.0f), 1.0f, 1e-3f);
}

TEST_F(TweenTest, OldHandlesNeverReachNewerTweens) {
  auto old = tween::Scale(t, 2.0f, 0.0f);
  world.Step();  // completed, its slot is free again
  auto fresh = tween::Scale(t, 5.0f, 1.0f);
  old.Kill();
  old.SetDelay(3.0f).OnComplete([] { FAIL() << "stale handle reached a new tween"; });
  EXPECT_FALSE(old.IsActive());
  EXPECT_TRUE(fresh.IsActive());
  eng::Tween none;
  none.SetEase(Ease::OutBack).Kill(true);  // an empty handle is harmless
  EXPECT_FALSE(none.IsActive());
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
  int bounces = 0;
  std::function<void()> bounce = [&] {
    if (++bounces < 3) tween::Scale(t, bounces % 2 ? 2.0f : 1.0f, 0.125f).OnComplete(bounce);
  };
  tween::Scale(t, 1.5f, 0.125f).OnComplete(bounce);
  eng::Tween self;
  self = tween::LocalMoveX(t, 1.0f, 1.0f).OnUpdate([&] { self.Kill(); });
  int completions = 0;
  eng::Tween finisher;  // completing itself from its own update runs its completion once
  finisher = tween::LocalMoveY(t, 1.0f, 1.0f).OnUpdate([&] { finisher.Complete(); }).OnComplete([&] { ++completions; });
  world.StepFrames(64);
  EXPECT_EQ(bounces, 3);
  EXPECT_FLOAT_EQ(scale(), 1.0f);
  EXPECT_FALSE(self.IsActive());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(t.localPosition().y, 1.0f);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
