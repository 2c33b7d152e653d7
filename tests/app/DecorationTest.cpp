// The small self-running pieces: the level-success needle's swing, the turning decorations in game and
// real time, the shop preview turned by a drag, the scrolling background, and the menu's touch-up for
// 9:16 screens.
#include "GameFixture.h"

#include "engine/input/InputSystem.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/GameObject.h"
#include "game/app/MakeBeauty.h"
#include "game/app/RotateModel.h"
#include "game/app/RotateSelectGet.h"
#include "game/app/Rotateself.h"
#include "game/app/tutLoopBG.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game::test {
namespace {

// Angles compared in [0, 360).
float Wrap(float a) { return std::fmod(std::fmod(a, 360.0f) + 360.0f, 360.0f); }

// A full swing takes 8/3 s: 40 degrees up in 4/3 s and the same back. At 2 s the needle is 2/3 s
// into its return, 20 - 30 * 2/3 = 0; at 4 s it is 4/3 s into the second swing, at 20 again.
TEST(RotateSelectGet, SwingsBetweenMinus20And20At30DegreesASecond) {
  const struct {
    double t;
    float angle;
  } cases[] = {{0.0, -20.0f}, {1.0 / 3.0, -10.0f}, {4.0 / 3.0, 20.0f}, {2.0, 0.0f}, {8.0 / 3.0, -20.0f}, {4.0, 20.0f}};
  for (const auto& c : cases) EXPECT_NEAR(RotateSelectGet::AngleAt(c.t), c.angle, 1e-3f) << c.t;

  GameFixture g;
  auto& needle = g.world().CreateObject("needle").AddComponent<RotateSelectGet>();
  g.StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(needle.transform().localEulerAngles().z, 0.0f) << "still until started";
  needle.startnow = true;
  g.StepFrames(3);
  // The angle follows the world's clock, not the time since startnow was set, so the needle does
  // not begin at -20. Both sides are wrapped because a negative angle may be read back as, say,
  // 355 for -5.
  EXPECT_NEAR(Wrap(needle.transform().localEulerAngles().z), Wrap(RotateSelectGet::AngleAt(g.world().clock().time)),
              1.0f);
}

TEST(Rotateself, TheDiscTurnsInGameTimeTheSpinnerInRealTime) {
  GameFixture g;
  auto& disc = g.world().CreateObject("disc").AddComponent<Rotateself>();
  // yuanpan picks the disc's way of turning: about y at -20 degrees a second of game time. Left
  // unset, the object turns about z at -50 degrees a second of real time, so after 1 s they stand
  // at 340 and 310.
  disc.yuanpan = true;
  auto& spinner = g.world().CreateObject("spinner").AddComponent<Rotateself>();
  g.StepSeconds(1.0f);
  EXPECT_NEAR(Wrap(disc.transform().localEulerAngles().y), 340.0f, 1.0f);
  EXPECT_NEAR(Wrap(spinner.transform().localEulerAngles().z), 310.0f, 1.0f);

  // A time scale of 0 stops game time while real time runs on, so only the spinner moves: 310 - 50
  // = 260.
  g.world().clock().timeScale = 0.0f;
  const float discY = disc.transform().localEulerAngles().y;
  g.StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(disc.transform().localEulerAngles().y, discY) << "paused with the game";
  EXPECT_NEAR(Wrap(spinner.transform().localEulerAngles().z), 260.0f, 1.0f) << "goes on in real time";
}

TEST(RotateModel, ADragTurnsThePreviewFromWhereTheLastOneLeftIt) {
  GameFixture g;
  auto& rotate = g.world().CreateObject("RotateModel").AddComponent<RotateModel>();
  eng::GameObject& model = g.world().CreateObject("preview");
  rotate.model = model.ref();
  auto& input = eng::InputSystem::Of(g.world());
  // Press, move and release each get a frame of their own, so the component sees the button held
  // before the pointer moves.
  auto drag = [&](glm::vec2 from, glm::vec2 to) {
    input.PushMouseButton(0, true, from);
    g.StepFrames(1);
    input.PushMouseMove(to);
    g.StepFrames(1);
    input.PushMouseButton(0, false, to);
    g.StepFrames(1);
  };

  drag({100, 100}, {300, 150});
  EXPECT_EQ(model.transform().localEulerAngles(), glm::vec3(0.0f)) << "only while the shop is open";

  rotate.canroatae = true;
  // A unit of drag is 0.1 degree, taken away: 200 right turns y by -20, to 340, and 50 up turns x
  // by -5, to 355.
  drag({100, 100}, {300, 150});  // 200 right, 50 up
  EXPECT_NEAR(Wrap(model.transform().localEulerAngles().y), 340.0f, 0.01f);
  EXPECT_NEAR(Wrap(model.transform().localEulerAngles().x), 355.0f, 0.01f);
  EXPECT_NEAR(Wrap(rotate.upy), 340.0f, 0.01f);
  // The pointer's jump from the last release to this press must not turn the model; only the 100
  // left does, 340 + 10 = 350.
  drag({500, 500}, {400, 500});  // then 100 left: from where it was left
  EXPECT_NEAR(Wrap(model.transform().localEulerAngles().y), 350.0f, 0.01f);
  // The x angle comes first, then y, while the drag's parts cross over: x is 10 + 40 * 0.1 = 14
  // from the vertical part, y is 20 - 30 * 0.1 = 17 from the horizontal.
  EXPECT_EQ(RotateModel::AnglesFor(10.0f, 20.0f, {30.0f, -40.0f}), glm::vec3(14.0f, 17.0f, 0.0f));
}

TEST(tutLoopBG, ScrollsItsRenderersPictureAlongItsDirection) {
  GameFixture g;
  eng::GameObject& bg = g.world().CreateObject("bg");
  auto& mr = bg.AddComponent<eng::MeshRenderer>(eng::MeshFactory::Quad(), std::make_shared<eng::Material>());
  auto& loop = bg.AddComponent<tutLoopBG>();
  loop.speed = 0.5f;
  // At 90 degrees the scroll runs wholly along x, so 1 s at speed 0.5 moves _uvx by 0.5 and leaves
  // _uvy at 0.
  loop.rotation = 90.0f;
  g.StepSeconds(1.0f);
  EXPECT_EQ(loop.material, mr.sharedMaterial) << "its renderer's picture when it has none of its own";
  EXPECT_NEAR(mr.sharedMaterial->GetFloat("_uvx"), 0.5f, 0.02f);
  EXPECT_NEAR(mr.sharedMaterial->GetFloat("_uvy"), 0.0f, 1e-4f);
  EXPECT_NEAR(loop.offset().x, mr.sharedMaterial->UvTransform().x, 1e-6f);
}

TEST(MakeBeauty, TouchesUpTheMenuOn9By16ScreensOnly) {
  // Each index gets a new world, so no scale or position carries over from the round before.
  for (int deviceIndex : {1, 2, 3}) {
    SCOPED_TRACE(deviceIndex);
    GameFixture g;
    auto make = [&](const char* name) { return g.world().CreateObject(name).ref(); };
    auto& beauty = g.world().CreateObject("menu").AddComponent<MakeBeauty>();
    beauty.title = make("title");
    beauty.btns = make("btns");
    beauty.skillBtn = make("skillBtn");
    beauty.shopList = make("shopList");
    beauty.bombBtn = make("bombBtn");
    beauty.wanBtn = make("wanBtn");
    beauty.cardBtn = make("cardBtn");
    // The list's touched-up scale is 1, the same as a new object's, so it starts at 0.5 to make
    // the change visible.
    beauty.shopList->transform().SetLocalScale(0.5f);
    // The index is passed in directly, so the result does not hang on the size of the test's
    // screen.
    beauty.Apply(deviceIndex);
    const bool touched = deviceIndex == 2;
    EXPECT_FLOAT_EQ(beauty.title->transform().localScale().x, touched ? 0.85f : 1.0f);
    EXPECT_FLOAT_EQ(beauty.btns->transform().localScale().x, touched ? 1.03f : 1.0f);
    EXPECT_FLOAT_EQ(beauty.skillBtn->transform().localScale().x, touched ? 1.03f : 1.0f);
    EXPECT_FLOAT_EQ(beauty.shopList->transform().localScale().x, touched ? 1.0f : 0.5f);
    for (const eng::ObjectRef* b : {&beauty.bombBtn, &beauty.wanBtn, &beauty.cardBtn}) {
      EXPECT_FLOAT_EQ(b->Get()->transform().localPosition().x, touched ? 30.0f : 0.0f);
    }
  }
}

}  // namespace
}  // namespace game::test
