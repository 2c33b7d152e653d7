#include "UiFixture.h"

#include "engine/tween/Tweens.h"

namespace eng::test {
namespace {

class LayoutTest : public UiFixture {};

struct ScreenCase {
  glm::ivec2 screen;
  float factor;
  float canvasHeight;  // reference units
};

TEST_F(LayoutTest, CanvasScalesToTheScreenWidth) {
  const ScreenCase cases[] = {{{1080, 2340}, 1.0f, 2340.0f}, {{540, 1170}, 0.5f, 2340.0f}, {{1080, 1920}, 1.0f, 1920.0f}};
  GameObject& box = ui::CreateImage(*world, Root(), "box", {200.0f, 100.0f});
  Rect(box).SetAnchoredPosition({100.0f, -300.0f});
  GameObject& top = ui::CreateElement(*world, Root(), "top", {1080.0f, 150.0f});
  Rect(top).Anchor({0.5f, 1.0f});  // top centre, pivot at its own top edge
  for (const ScreenCase& c : cases) {
    Screen::SetSize(c.screen);
    ui->Layout();
    const glm::vec2 centre = glm::vec2(c.screen) * 0.5f;
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), c.factor);
    EXPECT_FLOAT_EQ(Rect(*canvas).size().y, c.canvasHeight);
    // Reference units → pixels around the screen centre.
    const UiRect r = Rect(box).screenRect();
    EXPECT_FLOAT_EQ(r.min.x, centre.x + (100.0f - 100.0f) * c.factor);
    EXPECT_FLOAT_EQ(r.max.x, centre.x + (100.0f + 100.0f) * c.factor);
    EXPECT_FLOAT_EQ(r.min.y, centre.y + (-300.0f - 50.0f) * c.factor);
    EXPECT_FLOAT_EQ(r.max.y, centre.y + (-300.0f + 50.0f) * c.factor);
    // Anchored at the top, it stays flush with the top of every screen.
    EXPECT_FLOAT_EQ(Rect(top).screenRect().max.y, static_cast<float>(c.screen.y));
    EXPECT_FLOAT_EQ(Rect(top).screenRect().min.y, c.screen.y - 150.0f * c.factor);
    // World position of a UI object is its screen position in pixels.
    EXPECT_NEAR(box.transform().position().x, centre.x + 100.0f * c.factor, 1e-3);
    EXPECT_NEAR(box.transform().position().y, centre.y - 300.0f * c.factor, 1e-3);
  }
}

struct AnchorCase {
  const char* name;
  glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
  UiRect expect;  // in the parent's local space (parent 400 × 200 centred at its pivot)
};

TEST_F(LayoutTest, AnchorsPivotAndSizeTable) {
  const AnchorCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {{-50, -25}, {50, 25}}},
      {"offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {30, -10}, {{-20, -35}, {80, 15}}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 10}, {{-190, -90}, {-90, -40}}},
      {"top-right, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {0, 0}, {{100, 50}, {200, 100}}},
      {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{-200, -100}, {200, 100}}},
      {"stretch with inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -20}, {0, 0}, {{-180, -90}, {180, 90}}},
      {"stretch wide, fixed height at the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 60}, {0, 0}, {{-200, -100}, {200, -40}}},
      {"stretch wide, pivot left, shifted", {0, 1}, {1, 1}, {0, 1}, {-100, 30}, {20, 0}, {{-180, 70}, {120, 100}}},
  };
  GameObject& parent = ui::CreateElement(*world, Root(), "parent", {400.0f, 200.0f});
  for (const AnchorCase& c : cases) {
    GameObject& child = ui::CreateElement(*world, &parent.transform(), c.name);
    RectTransform& rt = Rect(child);
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.sizeDelta = c.sizeDelta;
    rt.SetAnchoredPosition(c.anchored);
    ui->Layout();
    // Parent is centred on a 1080 × 2340 screen at scale 1: its local origin is the screen centre.
    const glm::vec2 o(540.0f, 1170.0f);
    EXPECT_NEAR(rt.screenRect().min.x - o.x, c.expect.min.x, 1e-3) << c.name;
    EXPECT_NEAR(rt.screenRect().min.y - o.y, c.expect.min.y, 1e-3) << c.name;
    EXPECT_NEAR(rt.screenRect().max.x - o.x, c.expect.max.x, 1e-3) << c.name;
    EXPECT_NEAR(rt.screenRect().max.y - o.y, c.expect.max.y, 1e-3) << c.name;
    world->Destroy(child);
  }
}

TEST_F(LayoutTest, MovesThroughTheTransformBecomeTheAnchoredPosition) {
  GameObject& group = ui::CreateElement(*world, Root(), "mainBtns", {600.0f, 200.0f});
  RectTransform& rt = Rect(group);
  rt.Anchor({0.5f, 0.0f});  // bottom centre of the canvas
  rt.SetAnchoredPosition({0.0f, 300.0f});
  ui->Layout();
  EXPECT_FLOAT_EQ(group.transform().localPosition().y, -1170.0f + 300.0f);
  // A tween of the local Y (how menus slide) moves the element; layout keeps the move.
  tween::LocalMoveY(group.transform(), -555.0f, 0.25f);
  world->StepSeconds(0.4f);
  ui->Layout();
  EXPECT_FLOAT_EQ(group.transform().localPosition().y, -555.0f);
  EXPECT_FLOAT_EQ(rt.anchoredPosition().y, -555.0f + 1170.0f);
  EXPECT_FLOAT_EQ(rt.screenRect().min.y, 1170.0f - 555.0f);  // the pivot is the bottom edge
  // And the anchored position stays the truth when the screen changes shape.
  Screen::SetSize({1080, 1920});
  ui->Layout();
  EXPECT_FLOAT_EQ(rt.screenRect().min.y, 615.0f);
}

TEST_F(LayoutTest, PlacingByWorldPositionPutsTheElementAtThosePixels) {
  // How fly effects place an icon: at a screen position through the Transform, right after creating it.
  Screen::SetSize({540, 1170});
  GameObject& smallRoot = ui::CreateCanvas(*world, "FlyRoot");  // placed for this screen at once
  canvas = &smallRoot;
  GameObject& icon = ui::CreateImage(*world, Root(), "flygold", {80.0f, 80.0f});
  Rect(icon).SetAnchoredPosition({300.0f, 300.0f});  // overridden by the later move
  GameObject& icon2 = ui::CreateImage(*world, Root(), "flygold2", {80.0f, 80.0f});
  icon2.transform().SetPosition({100.0f, 200.0f, 0.0f});
  icon.transform().SetPosition({400.0f, 900.0f, 0.0f});
  ui->Layout();
  EXPECT_NEAR(Rect(icon).ScreenCenter().x, 400.0f, 1e-3);
  EXPECT_NEAR(Rect(icon).ScreenCenter().y, 900.0f, 1e-3);
  EXPECT_NEAR(Rect(icon2).ScreenCenter().x, 100.0f, 1e-3);
  EXPECT_NEAR(Rect(icon2).ScreenCenter().y, 200.0f, 1e-3);
  EXPECT_NEAR(Rect(icon2).screenRect().Size().x, 40.0f, 1e-3);  // 80 units at scale 0.5
}

TEST_F(LayoutTest, ScalingOrTurningAnElementDoesNotMoveIt) {
  GameObject& icon = ui::CreateImage(*world, Root(), "icon");
  Rect(icon).SetAnchoredPosition({100.0f, 200.0f});
  icon.transform().SetLocalScale(1.2f);  // before the first layout
  ui->Layout();
  icon.transform().SetLocalEulerAngles({0.0f, 0.0f, 15.0f});
  ui->Layout();
  EXPECT_EQ(Rect(icon).anchoredPosition(), glm::vec2(100.0f, 200.0f));
  EXPECT_NEAR(Rect(icon).ScreenCenter().x, 640.0f, 1e-3);
  EXPECT_NEAR(Rect(icon).ScreenCenter().y, 1370.0f, 1e-3);
}

TEST_F(LayoutTest, RotatedAndScaledElementsMapThroughTheirTransform) {
  GameObject& wheel = ui::CreateImage(*world, Root(), "wheel", {400.0f, 100.0f});
  wheel.transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  wheel.transform().SetLocalScale(0.5f);
  ui->Layout();
  const RectTransform& rt = Rect(wheel);
  // 400 × 100 scaled by 0.5 and turned a quarter: 50 wide, 200 high on screen.
  EXPECT_NEAR(rt.screenRect().Size().x, 50.0f, 1e-3);
  EXPECT_NEAR(rt.screenRect().Size().y, 200.0f, 1e-3);
  EXPECT_TRUE(rt.ContainsScreenPoint({540.0f, 1170.0f + 90.0f}));
  const auto local = rt.ScreenToLocal({540.0f, 1170.0f + 90.0f});  // up the screen is along local +x
  ASSERT_TRUE(local.has_value());
  EXPECT_NEAR(local->x, 180.0f, 1e-3);
  EXPECT_NEAR(local->y, 0.0f, 1e-3);
  EXPECT_FALSE(rt.ContainsScreenPoint({540.0f + 90.0f, 1170.0f}));
}

TEST_F(LayoutTest, InactiveSubtreesAndNonUiChildrenAreNotLaidOut) {
  GameObject& panel = ui::CreatePanel(*world, Root(), "panel");
  GameObject& inner = ui::CreateImage(*world, &panel.transform(), "inner");
  GameObject& plain = world->CreateObject("plain", &panel.transform());
  ui->Layout();
  EXPECT_GE(Rect(inner).drawIndex(), 0);
  EXPECT_GT(Rect(inner).drawIndex(), Rect(panel).drawIndex());
  (void)plain;
  panel.SetActive(false);
  ui->Layout();
  EXPECT_EQ(Rect(inner).drawIndex(), -1);
  EXPECT_EQ(Rect(panel).drawIndex(), -1);
}

}  // namespace
}  // namespace eng::test
