#include "UiFixture.h"

namespace eng::test {
namespace {

class HitTestTest : public UiFixture {
 protected:
  // Two overlapping images at the screen centre; `front` is drawn later (on top).
  void SetUp() override {
    UiFixture::SetUp();
    back = &ui::CreatePanel(*world, Root(), "back", {600.0f, 600.0f});
    front = &ui::CreateImage(*world, Root(), "front", {200.0f, 200.0f});
  }
  const glm::vec2 centre{540.0f, 1170.0f};
  const glm::vec2 edge{540.0f + 250.0f, 1170.0f};  // inside back only
  GameObject* back = nullptr;
  GameObject* front = nullptr;
};

TEST_F(HitTestTest, TopMostGraphicWins) {
  EXPECT_EQ(ui->Raycast(centre), front);
  EXPECT_EQ(ui->Raycast(edge), back);
  EXPECT_EQ(ui->Raycast({10.0f, 10.0f}), nullptr);
  // Sibling order is draw order: moving front behind back makes back win.
  front->transform().SetAsFirstSibling();
  EXPECT_EQ(ui->Raycast(centre), back);
}

TEST_F(HitTestTest, ChildrenDrawAboveTheirParentAndLaterCanvasesAboveEarlier) {
  GameObject& child = ui::CreateImage(*world, &back->transform(), "child", {50.0f, 50.0f});
  front->SetActive(false);
  EXPECT_EQ(ui->Raycast(centre), &child);
  GameObject& overlay = ui::CreateCanvas(*world, "Overlay", 10);
  GameObject& cover = ui::CreateImage(*world, &overlay.transform(), "cover", {1080.0f, 2340.0f});
  EXPECT_EQ(ui->Raycast(centre), &cover);
  // A lower sorting order draws below, whatever the creation order.
  overlay.GetComponent<Canvas>()->sortingOrder = -1;
  EXPECT_EQ(ui->Raycast(centre), &child);
}

TEST_F(HitTestTest, CanvasGroupsAndRaycastTargetDecideWhatCatchesPresses) {
  // A text that does not catch presses lets them through.
  GameObject& label = ui::CreateText(*world, &front->transform(), "label", "自动关");
  EXPECT_EQ(ui->Raycast(centre), front);
  label.GetComponent<Text>()->raycastTarget = true;
  EXPECT_EQ(ui->Raycast(centre), &label);
  label.GetComponent<Text>()->raycastTarget = false;

  // blocksRaycasts off on a group: the whole subtree is see-through, down to what lies behind.
  auto& frontGroup = front->AddComponent<CanvasGroup>();
  frontGroup.blocksRaycasts = false;
  EXPECT_EQ(ui->Raycast(centre), back);
  // Inherited: a child of a non-blocking group does not block either.
  GameObject& inner = ui::CreateImage(*world, &front->transform(), "inner", {50.0f, 50.0f});
  EXPECT_EQ(ui->Raycast(centre), back);
  // ...unless it ignores the groups above.
  auto& innerGroup = inner.AddComponent<CanvasGroup>();
  innerGroup.ignoreParentGroups = true;
  EXPECT_EQ(ui->Raycast(centre), &inner);

  // A group on the canvas itself turns the whole canvas off for presses.
  canvas->GetComponent<CanvasGroup>()->blocksRaycasts = false;
  innerGroup.ignoreParentGroups = false;
  EXPECT_EQ(ui->Raycast(centre), nullptr);
  EXPECT_EQ(ui->Raycast(edge), nullptr);
}

TEST_F(HitTestTest, PressSelectsTheHitElementOrItsButtonAndClearsOnNothing) {
  GameObject& btn = ui::CreateButton(*world, &back->transform(), "OkBtn", "确定", {200.0f, 100.0f});
  Rect(btn).SetAnchoredPosition({0.0f, 200.0f});
  const glm::vec2 onButton{540.0f, 1170.0f + 200.0f};
  input->PushMouseButton(0, true, onButton);
  world->Step();
  EXPECT_EQ(Input::Of(*world).selectedElement().Get(), &btn);
  EXPECT_TRUE(Input::Of(*world).IsPointerOverUi());
  input->PushMouseButton(0, false, onButton);
  input->PushMouseButton(0, true, edge);
  world->StepFrames(2);
  EXPECT_EQ(Input::Of(*world).selectedElement().Get(), back);  // a panel is selected too: no shooting
  input->PushMouseButton(0, false, edge);
  input->PushMouseButton(0, true, {5.0f, 5.0f});
  world->StepFrames(2);
  EXPECT_FALSE(Input::Of(*world).selectedElement());
  EXPECT_FALSE(Input::Of(*world).IsPointerOverUi());
}

TEST_F(HitTestTest, LocatorFindsTheScreenCentreOfANamedObject) {
  Rect(*front).SetAnchoredPosition({100.0f, 50.0f});
  auto at = ui->LocateObject("front");
  ASSERT_TRUE(at.has_value());
  EXPECT_FLOAT_EQ(at->x, 640.0f);
  EXPECT_FLOAT_EQ(at->y, 1220.0f);
  EXPECT_FALSE(ui->LocateObject("nothing").has_value());
  front->SetActive(false);
  EXPECT_FALSE(ui->LocateObject("front").has_value());
}

TEST_F(HitTestTest, DestroyedElementsStopCatchingPressesAtOnce) {
  world->Destroy(*front);
  EXPECT_EQ(ui->Raycast(centre), back);
  world->Step();
  EXPECT_EQ(ui->Raycast(centre), back);
}

}  // namespace
}  // namespace eng::test
