// The lucky wheel's panels through the real scene: the free spin's label and marker, a spin to its prize
// panel, the close button away while the wheel is busy, and the segments laid out so the one under the
// pointer is the prize the wheel stops for.
#include "MetaGame.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/meta/LuckyRoll.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game::test {
namespace {

TEST(WheelPanel, AFreshInstallOffersItsFreeSpin) {
  MetaGame g;
  g.Set("jiesuopf", 1);
  g.Set("jiesuozhuan", 1);
  g.Set("totolTime", 1);  // an install that has played: the menu shows the wheel's entry
  g.Launch();
  LuckyRoll& wheel = g.wheel();
  ASSERT_TRUE(wheel.shake.Get());
  eng::GameObject& marker = *wheel.shake.Get();
  EXPECT_TRUE(marker.activeInHierarchy()) << "the menu's wheel entry marks the free spin from the load on";
  g.Click("WheelBtn");
  EXPECT_TRUE(g.Shown("luckyRollPanel"));
  EXPECT_TRUE(g.Shown("adOrFree1"));
  EXPECT_FALSE(g.Shown("adOrFree0"));
  EXPECT_FALSE(marker.activeSelf()) << "the free spin is seen";

  g.Step(0.4f);
  g.Click("OnClickRot");
  EXPECT_TRUE(wheel.rot);
  EXPECT_EQ(g.Key("roll"), 0);
  EXPECT_TRUE(g.Shown("adOrFree0")) << "the next spin is for a video";
  EXPECT_FALSE(g.Shown("OnClose")) << "no leaving while the wheel turns";
  wheel.OnClose();
  EXPECT_TRUE(g.Shown("luckyRollPanel"));
  const int drawn = wheel.finalTarget;
  wheel.OnClickRot();
  EXPECT_EQ(wheel.finalTarget, drawn) << "a press while turning does nothing";

  g.Step(9.0f);  // the schedule, at most a turn at the slowest speed, and the prize's 0.4 s
  EXPECT_FALSE(wheel.busy());
  EXPECT_TRUE(g.Shown("tipPanel"));
  EXPECT_EQ(g.Text("infoText"), std::string(LuckyRoll::Prizes()[static_cast<std::size_t>(drawn - 1)].text));
  EXPECT_EQ(wheel.prizeIcon->spritePath(), wheel.prizeSprite[static_cast<std::size_t>(drawn - 1)]);
  EXPECT_TRUE(g.Shown("OnClose"));
  g.Click("GetIt");
  EXPECT_FALSE(g.Shown("tipPanel"));
  g.Click("OnClose");
  EXPECT_FALSE(g.Shown("luckyRollPanel"));
}

// Prize k's segment, turned with the wheel to its stop angle, points straight up at the pointer, and its
// icon stands right under it.
TEST(WheelPanel, TheSegmentUnderThePointerIsThePrize) {
  MetaGame g;
  g.Launch();
  LuckyRoll& wheel = g.wheel();
  wheel.OnClickLuckyRoll();
  eng::GameObject& face = *wheel.rotObj.Get();
  for (int k = 1; k <= 8; ++k) {
    SCOPED_TRACE(k);
    const float stop = wheel.targetAngle[static_cast<std::size_t>(k - 1)];
    face.transform().SetLocalEulerAngles({0.0f, 0.0f, stop});
    eng::GameObject* segment = nullptr;
    for (eng::Transform* t : face.transform().children())
      if (t->gameObject().name() == "segment" + std::to_string(k)) segment = &t->gameObject();
    ASSERT_NE(segment, nullptr);
    const float up = std::fmod(segment->transform().localEulerAngles().z + 90.0f + stop + 720.0f, 360.0f);
    EXPECT_NEAR(up, 90.0f, 0.01f) << "the segment's middle, seen on screen";
    EXPECT_EQ(LuckyRoll::SegmentAt(stop), k);
    eng::UiSystem::Of(g.world()).Layout();
    const glm::vec3 centre = face.transform().position();
    const glm::vec3 icon = segment->transform().GetChild(0)->position();
    EXPECT_NEAR(icon.x, centre.x, 1.0f);
    EXPECT_GT(icon.y, centre.y);
  }
}

}  // namespace
}  // namespace game::test
