/*
 * Checks UiAnimator through what its clips do to the scene: the CanvasGroup alpha of a dialog, the
 * local scale of its first child, and the position and scale of a lone icon. The fixture builds
 * the dialog and registers a trigger and a bool on it. A test then sets a parameter, steps the
 * world and reads the values back. Opening poses are read before any step, because the trigger
 * applies them at once, and end poses after enough time has passed.
 */
#include "UiFixture.h"

#include "engine/ui/UiAnimations.h"
#include "engine/ui/UiAnimator.h"

namespace eng::test {
namespace {

class AnimatorTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // A dialog as the scene builds them: a dim backdrop (the object) with the panel body as first child.
    dialog = &ui::CreatePanel(*world, Root(), "pausePanel", {1080.0f, 2340.0f}, {0, 0, 0, 0.6f});
    body = &ui::CreatePanel(*world, &dialog->transform(), "body", {900.0f, 1100.0f});
    // The animator sits on the backdrop, yet "open" changes both objects: alpha here, scale on the
    // first child. The body must therefore stay the first child.
    animator = &dialog->AddComponent<UiAnimator>();
    animator->AddTrigger("open", ui::anim::PanelOpen());
    // The first clip plays on a change to true, the second on a change to false.
    animator->AddBool("show", ui::anim::FadeIn(), ui::anim::FadeOut(0.2f, true));
  }
  GameObject* dialog = nullptr;
  GameObject* body = nullptr;
  UiAnimator* animator = nullptr;
};

TEST_F(AnimatorTest, OpenFadesTheBackdropAndPopsTheBodyWithOvershoot) {
  animator->SetTrigger("open");
  auto* group = dialog->GetComponent<CanvasGroup>();
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);  // the first drawn frame already starts the animation
  EXPECT_FLOAT_EQ(body->transform().localScale().x, 0.8f);
  float peak = 0.0f;
  for (int i = 0; i < 24; ++i) {
    world->Step();
    // Sampled after every step because the final scale is exactly 1, so the overshoot shows only
    // in between.
    peak = std::max(peak, body->transform().localScale().x);
  }
  EXPECT_GT(peak, 1.0f);  // out-back overshoots before settling
  EXPECT_FLOAT_EQ(body->transform().localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  EXPECT_FALSE(animator->isPlaying());
}

TEST_F(AnimatorTest, PlaysWhileTheGameIsPaused) {
  // With scaled time the clip would stay at its opening scale of 0.8.
  world->clock().timeScale = 0.0f;
  animator->SetTrigger("open");
  world->StepSeconds(0.4f);
  EXPECT_FLOAT_EQ(body->transform().localScale().x, 1.0f);
}

TEST_F(AnimatorTest, TriggerSetWhileHiddenPlaysWhenShown) {
  dialog->SetActive(false);
  animator->SetTrigger("open");
  world->StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(body->transform().localScale().x, 1.0f);  // nothing played yet
  EXPECT_EQ(animator->lastPlayed(), "");
  dialog->SetActive(true);
  EXPECT_EQ(animator->lastPlayed(), "open");
  EXPECT_FLOAT_EQ(body->transform().localScale().x, 0.8f);
  world->StepSeconds(0.4f);
  EXPECT_FLOAT_EQ(body->transform().localScale().x, 1.0f);
}

TEST_F(AnimatorTest, BoolsPlayOnChangeOnlyAndUnknownNamesAreIgnored) {
  animator->SetBool("show", true);
  EXPECT_TRUE(animator->GetBool("show"));
  world->StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(dialog->GetComponent<CanvasGroup>()->alpha, 1.0f);
  animator->SetBool("show", true);  // no change: nothing restarts
  EXPECT_FALSE(animator->isPlaying());
  animator->SetBool("show", false);
  world->StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(dialog->GetComponent<CanvasGroup>()->alpha, 0.0f);
  EXPECT_FALSE(dialog->activeSelf());  // the fade-out hides the panel at its end

  animator->SetTrigger("nope");
  animator->SetBool("open", true);  // a trigger is not a bool
  EXPECT_FALSE(animator->GetBool("open"));
  EXPECT_FALSE(animator->HasParameter("nope"));
}

TEST_F(AnimatorTest, DestroyingTheObjectMidAnimationIsQuiet) {
  animator->SetTrigger("open");
  // Three steps leave the clip unfinished, so the later 0.5 s runs past the point where it would
  // have ended.
  world->StepFrames(3);
  world->Destroy(*dialog);
  world->StepSeconds(0.5f);
  EXPECT_EQ(world->Find("pausePanel"), nullptr);
}

TEST_F(AnimatorTest, ReadyMadeMovesEndWhereTheyStarted) {
  GameObject& icon = ui::CreateImage(*world, Root(), "flygold", {80.0f, 80.0f});
  Rect(icon).SetAnchoredPosition({100.0f, 200.0f});
  auto& a = icon.AddComponent<UiAnimator>();
  a.AddTrigger("jump", ui::anim::Bounce());
  a.AddTrigger("shake", ui::anim::Shake());
  a.AddTrigger("show", ui::anim::Pulse());
  a.AddTrigger("in", ui::anim::SlideIn({0.0f, -600.0f}));
  // All four clips share one icon, so an offset left by one would carry into the next. The restart
  // catches a clip that takes its displaced, mid-play position as home.
  for (const char* name : {"jump", "shake", "show", "in"}) {
    a.SetTrigger(name);
    world->StepFrames(5);
    a.SetTrigger(name);  // restarted in the middle: still comes home
    world->StepSeconds(0.6f);
    EXPECT_NEAR(Rect(icon).anchoredPosition().x, 100.0f, 1e-3) << name;
    EXPECT_NEAR(Rect(icon).anchoredPosition().y, 200.0f, 1e-3) << name;
    EXPECT_NEAR(icon.transform().localScale().x, 1.0f, 1e-4) << name;
  }
}

}  // namespace
}  // namespace eng::test
