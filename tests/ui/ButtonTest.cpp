/*
 * Checks when a Button counts a click and how it looks while pressed or disabled. Input arrives in
 * two ways: an InputScript replayed as the world steps, which needs StepSeconds to reach each
 * event, or direct PointerDown and PointerUp calls, which take effect without a step. The
 * fixture's listener adds one to a shared counter, so a test reads the count to see whether a
 * press and release became a click.
 */
#include "UiFixture.h"

#include "engine/input/InputScript.h"

namespace eng::test {
namespace {

class ButtonTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    btnObject = &ui::CreateButton(*world, Root(), "PauseBtn", "暂停", {300.0f, 120.0f});
    button = btnObject->GetComponent<Button>();
    button->AddListener([this] { ++clicks; });
  }
  // The button is centred here, 300 by 120, so it covers x 390 to 690 and y 1110 to 1230. The
  // second point, at y 1600, lies well above it.
  const glm::vec2 on{540.0f, 1170.0f};
  const glm::vec2 off{540.0f, 1600.0f};
  GameObject* btnObject = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(ButtonTest, ScriptedPressAndReleaseOnTheButtonClicksOnce) {
  InputScript s;
  // The first check, at 0.1 s, falls between the press and the release; the second, at 0.3 s,
  // comes after both.
  s.Press(0.05, on).Release(0.15, on);
  input->SetScript(s);
  world->StepSeconds(0.1f);
  EXPECT_TRUE(button->isPressed());
  EXPECT_EQ(clicks, 0);  // a click happens on release
  world->StepSeconds(0.2f);
  EXPECT_FALSE(button->isPressed());
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ReleaseElsewhereOrOnAnotherButtonDoesNotClick) {
  GameObject& other = ui::CreateButton(*world, Root(), "Other", "", {300.0f, 120.0f});
  // An offset of 430 from the centre puts this button at 1170 + 430 = 1600, exactly on the off
  // point.
  Rect(other).SetAnchoredPosition({0.0f, 430.0f});
  int otherClicks = 0;
  other.GetComponent<Button>()->AddListener([&] { ++otherClicks; });
  InputScript s;
  s.Press(0.02, on).Move(0.05, off).Release(0.08, off);  // dragged off onto the other button
  s.Drag(0.2, off, on, 0.1);                                // started on the other, released on ours
  input->SetScript(s);
  world->StepSeconds(0.5f);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(otherClicks, 0);
}

TEST_F(ButtonTest, ClickByNameAndTouches) {
  InputScript s;
  s.Click(0.05, "PauseBtn");
  s.TouchBegan(0.2, 3, on).TouchEnded(0.3, 3, on);
  // The expected total of 2 is the click by name plus touch 3.
  s.TouchBegan(0.4, 4, on).TouchCanceled(0.5, 4, on);  // a cancelled touch never clicks
  input->SetScript(s);
  world->StepSeconds(0.7f);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(input->script()->missedClicks(), 0);
}

TEST_F(ButtonTest, NotInteractableOrInANonInteractableGroupDoesNothingButStillCatches) {
  GameObject& behind = ui::CreateButton(*world, Root(), "Behind", "", {600.0f, 600.0f});
  // As first sibling it draws below the tested button, which alone should catch presses at the
  // shared centre.
  behind.transform().SetAsFirstSibling();
  int behindClicks = 0;
  behind.GetComponent<Button>()->AddListener([&] { ++behindClicks; });

  button->interactable = false;
  ui->PointerDown(on);
  ui->PointerUp(on);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(behindClicks, 0);  // the disabled button still shields what lies behind it

  button->interactable = true;
  canvas->GetComponent<CanvasGroup>()->interactable = false;
  EXPECT_FALSE(button->IsInteractable());
  ui->PointerDown(on);
  ui->PointerUp(on);
  EXPECT_EQ(clicks, 0);

  canvas->GetComponent<CanvasGroup>()->interactable = true;
  ui->PointerDown(on);
  ui->PointerUp(on);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ActionsMayDestroyTheButtonOrAddActions) {
  button->AddListener([this] {
    // Listeners change the list and destroy the button while the click is still being delivered.
    // Were the new action run in the same click, the count would be 101.
    button->AddListener([this] { clicks += 100; });
    world->Destroy(*btnObject);
  });
  ui->PointerDown(on);
  ui->PointerUp(on);
  EXPECT_EQ(clicks, 1);  // the action added during the click waits for the next click
  world->Step();
  EXPECT_EQ(ui->Raycast(on), nullptr);
}

TEST_F(ButtonTest, PressedLookTintsAndShrinksOnRealTime) {
  world->clock().timeScale = 0.0f;  // a paused game's dialog still reacts
  ui->PointerDown(on);
  world->StepSeconds(0.2f);
  const Graphic* g = btnObject->GetComponent<Graphic>();
  EXPECT_NEAR(g->tint().r, ButtonColors{}.pressedColor.r, 1e-4);
  EXPECT_NEAR(Rect(*btnObject).visualScale, button->pressedScale, 1e-4);
  // The visual scale reaches the screen rectangle through layout, so it has to run before the
  // width is read.
  ui->Layout();
  EXPECT_LT(Rect(*btnObject).screenRect().Size().x, 300.0f);
  ui->PointerUp(on);
  world->StepSeconds(0.2f);
  EXPECT_NEAR(g->tint().r, 1.0f, 1e-4);
  EXPECT_NEAR(Rect(*btnObject).visualScale, 1.0f, 1e-4);
  button->interactable = false;
  world->StepSeconds(0.2f);
  EXPECT_NEAR(g->tint().a, ButtonColors{}.disabledColor.a, 1e-4);
}

}  // namespace
}  // namespace eng::test
