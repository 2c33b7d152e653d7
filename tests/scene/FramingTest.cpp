// Camera framing and HUD layout through the real scene on the three screen shapes the game is laid out for
// (9:19.5 and 9:16 phones, a 3:4 tablet): the whole lane and the pile a scripted endless game leaves at the
// far wall are seen below the HUD, and no HUD line covers another.
#include "GameFixture.h"

#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "game/app/Device.h"
#include "game/scene/GameScene.h"
#include "game/scene/HudLayout.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <utility>
#include <string>
#include <vector>

namespace game::test {
namespace {

struct Shape {
  const char* name;
  glm::ivec2 size;
  int screenClass;
};
const Shape kShapes[] = {{"9:19.5", {1080, 2340}, 1}, {"9:16", {1080, 1920}, 2}, {"3:4", {1536, 2048}, 3}};

struct Box {
  glm::vec2 min{1e9f}, max{-1e9f};
  void Add(glm::vec2 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  bool Overlaps(const Box& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
};

// A headless game laid out for `shape`: the virtual screen and eng::Screen both of that size.
class ShapedGame {
 public:
  explicit ShapedGame(const Shape& shape) : game_(SettingsFor(shape), 7) {}
  ~ShapedGame() { eng::Screen::SetSize({1080, 2340}); }
  GameFixture& operator*() { return game_; }
  GameFixture* operator->() { return &game_; }

 private:
  static SceneSettings SettingsFor(const Shape& shape) {
    eng::Screen::SetSize(shape.size);
    SceneSettings s = RepoSettings();
    s.screenWidth = shape.size.x;
    s.screenHeight = shape.size.y;
    return s;
  }
  GameFixture game_;
};

// Where each visible text's letters are on the screen (pixels), by object name. Glyph quads carry the
// distance field's margin (an eighth of an em each side), which is taken off.
std::map<std::string, Box> TextBoxes(eng::World& world) {
  eng::UiSystem& ui = eng::UiSystem::Of(world);
  eng::UiDrawList list;
  ui.BuildDrawList(list);
  std::map<std::string, Box> boxes;
  for (eng::Text* t : ui.VisibleTexts()) {
    Box box;
    for (const eng::UiDrawItem& item : list.items()) {
      if (item.kind == eng::UiDrawItem::Kind::Glyphs && item.source == t->gameObject().id()) {
        box.Add(item.min);
        box.Add(item.max);
      }
    }
    if (box.min.x > box.max.x) continue;
    const float canvasScale = t->rectTransform().localToScreen().Apply({1.0f, 0.0f}).x -
                              t->rectTransform().localToScreen().Apply({0.0f, 0.0f}).x;
    const float margin = 0.125f * t->fontSize * canvasScale;
    box.min += margin;
    box.max -= margin;
    boxes[t->gameObject().name()] = box;
  }
  return boxes;
}

Box ScreenBox(const eng::Camera& cam, const eng::Transform& t, glm::vec3 halfExtent) {
  Box box;
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner((i & 1) ? halfExtent.x : -halfExtent.x, (i & 2) ? halfExtent.y : -halfExtent.y,
                           (i & 4) ? halfExtent.z : -halfExtent.z);
    box.Add(glm::vec2(cam.WorldToScreenPoint(glm::vec3(t.localToWorldMatrix() * glm::vec4(corner, 1.0f)))));
  }
  return box;
}

Box PointsBox(const eng::Camera& cam, const std::vector<glm::vec3>& points) {
  Box box;
  for (const glm::vec3& p : points) box.Add(glm::vec2(cam.WorldToScreenPoint(p)));
  return box;
}

// The HUD's lowest top line and highest bottom line, as drawn on `screen`.
std::pair<float, float> HudLines(eng::World& world, glm::vec2 screen) {
  float topLines = screen.y, bottomLines = 0.0f;
  for (const auto& [name, box] : TextBoxes(world)) {
    if (name == "nextTextObj") continue;  // the label over the preview belongs with it
    if (box.min.y > screen.y * 0.5f) topLines = std::min(topLines, box.min.y);
    else bottomLines = std::max(bottomLines, box.max.y);
  }
  return {topLines, bottomLines};
}

// The whole lane, the resting pile at the far wall, the preview and the waiting cube are seen on `shape`'s
// screen between the HUD's lines. Returns the far wall's height on the screen.
float ExpectFramed(GameFixture& g, const Shape& shape) {
  const eng::Camera& cam = *g.gm().cam;
  const glm::vec2 screen(shape.size);
  const auto [topLines, bottomLines] = HudLines(g.world(), screen);
  EXPECT_LT(topLines, screen.y) << "no HUD line at the top";

  const SceneSettings& s = RepoSettings();
  const auto& l = s.lane;
  const Box lane = PointsBox(cam, {{-l.halfWidth, 0.0f, l.farZ}, {l.halfWidth, 0.0f, l.farZ},
                                   {-l.halfWidth, s.look.railHeight, l.farZ}, {0.0f, 0.0f, l.launcherZ}});
  EXPECT_LT(lane.max.y, topLines) << "the far wall is under the HUD";
  EXPECT_GT(lane.min.y, bottomLines) << "the launcher is under the hint line";
  // The lane's walls are in the picture.
  EXPECT_GT(lane.min.x, 0.0f);
  EXPECT_LT(lane.max.x, screen.x);

  std::vector<CellBox*> cubes = g.Cubes();
  EXPECT_GE(cubes.size(), 8u) << "the script should leave a pile";
  for (CellBox* c : cubes) {
    const eng::Rigidbody* body = c->gameObject().GetComponent<eng::Rigidbody>();
    if (body && glm::length(body->velocity()) > 1.0f) continue;  // a hop in the air, not the pile
    const Box box = ScreenBox(cam, c->transform(), glm::vec3(0.5f));
    EXPECT_LT(box.max.y, topLines) << "cube " << c->id << " under the HUD";
    EXPECT_GT(box.min.x, 0.0f);
    EXPECT_LT(box.max.x, screen.x);
  }
  // The preview and the cube waiting on the launcher, above the bottom lines.
  for (const eng::ObjectRef& holder : {g.gm().nextPosition, g.gm().firePoint2}) {
    for (eng::Transform* child : holder->transform().children()) {
      EXPECT_GT(ScreenBox(cam, *child, glm::vec3(0.5f)).min.y, bottomLines) << child->gameObject().name();
    }
  }
  return lane.max.y;
}

// A scripted endless game's 40 s, which leave a pile at the far wall.
void PlaySampleScript(GameFixture& g) {
  const std::string dir = std::getenv("CUBESHOT_SOURCE_DIR") ? std::getenv("CUBESHOT_SOURCE_DIR") : ".";
  std::string error;
  auto script = eng::InputScript::LoadFile(dir + "/data/scripts/sample-shots.json", error);
  ASSERT_TRUE(script) << error;
  eng::InputSystem::Of(g.world()).SetScript(std::move(*script));
  GameScene::StartEndless(g.gm());
  g.StepSeconds(40.0f);
}

TEST(Framing, TheWholeLaneAndThePileAtTheFarWallAreSeenBelowTheHud) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    ShapedGame g(shape);
    ASSERT_EQ(Device::instance->deviceIndex, shape.screenClass);
    PlaySampleScript(*g);
    const float before = ExpectFramed(*g, shape);

    // As bigger values come, the camera widens its view: the far end only moves further from the HUD.
    const eng::Camera& cam = *g->gm().cam;
    const auto [topLines, bottomLines] = HudLines(g->world(), glm::vec2(shape.size));
    const SceneSettings& s = RepoSettings();
    const auto& l = s.lane;
    g->gm().SetCamSize(9000);
    ASSERT_TRUE(g->StepUntil([&] { return !g->gm().changecam; }, 10.0f));
    const Box wide = PointsBox(cam, {{-l.halfWidth, s.camera.pileHeight, l.farZ}, {0.0f, 0.0f, l.launcherZ}});
    EXPECT_LT(wide.max.y, topLines);
    EXPECT_LT(PointsBox(cam, {{-l.halfWidth, 0.0f, l.farZ}}).max.y, before);
    EXPECT_GT(wide.min.y, bottomLines);
  }
}

// The screen changes shape in play (a phone turned, a window resized): the next frame has the lane framed
// for the new shape, as a scene built on it would be, and turning back gives the first framing back.
TEST(Framing, AScreenThatChangesShapeIsFramedAgain) {
  // Where a scene built on each shape puts its camera, and the size its class gives it.
  struct Built {
    float z;
    float deviceSize;
  };
  std::map<std::string, Built> built;
  for (const Shape& shape : kShapes) {
    ShapedGame fresh(shape);
    built[shape.name] = {fresh->gm().cam->transform().position().z, fresh->gm().DeviceCamSize()};
  }

  const Shape& tall = kShapes[0];
  ShapedGame g(tall);
  PlaySampleScript(*g);
  GameManager& gm = g->gm();
  ASSERT_TRUE(g->StepUntil([&] { return !gm.changecam; }, 10.0f));
  const eng::Camera& cam = *gm.cam;
  const float z = cam.transform().position().z;
  const float size = cam.orthographicSize;
  ASSERT_GT(gm.currentMax, 2) << "the camera should have grown with the cubes";
  auto turn = [&](const Shape& shape) {
    eng::Screen::SetSize(shape.size);
    Device::instance->screenWidth = shape.size.x;  // a headless device reads its virtual screen
    Device::instance->screenHeight = shape.size.y;
    g->StepFrames(1);
  };
  for (const Shape& other : {kShapes[2], kShapes[1]}) {
    SCOPED_TRACE(other.name);
    turn(other);
    EXPECT_EQ(Device::instance->deviceIndex, other.screenClass);
    EXPECT_NEAR(cam.transform().position().z, built[other.name].z, 1e-3f);
    const float wanted = built[other.name].deviceSize + GameManager::CamBase(gm.currentMax);
    EXPECT_NEAR(gm.camsizef, wanted, 1e-4f);
    EXPECT_NEAR(cam.orthographicSize, wanted, 0.1f);
    ExpectFramed(*g, other);

    turn(tall);
    EXPECT_EQ(Device::instance->deviceIndex, tall.screenClass);
    EXPECT_NEAR(cam.transform().position().z, z, 1e-4f);
    EXPECT_NEAR(cam.orthographicSize, size, 1e-4f);
    ExpectFramed(*g, tall);
  }
}

TEST(HudLayoutLines, NoLineCoversAnother) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    ShapedGame g(shape);
    g->StartEndless();
    g->StepFrames(20);  // the FPS line shows
    // The longest texts the lines hold in play, and the combo group open.
    GameManager& gm = g->gm();
    gm.currentSourceText->SetText("1234567<size=30>分</size>");
    gm.bestSourceText->SetText("<color=#FFE900>最佳:1234567</color>");
    gm.shootCountText->SetText("已发射9999次");
    gm.buttomText->SetText("按住并左右滑动来瞄准");
    gm.lianxuObj->SetActive(true);
    gm.lianxuText->SetText("99");
    gm.addBeiSourceText->SetText("得分 x1.60 倍");

    const std::map<std::string, Box> boxes = TextBoxes(g->world());
    for (const char* name : {"currentSourceText", "bestSourceText", "shootCountText", "buttomText", "lianxuText",
                             "jumpTextObj", "audioText", "hapticText", "FPS", "nextTextObj"}) {
      EXPECT_TRUE(boxes.contains(name)) << name << " is not drawn";
    }
    const glm::vec2 screen(shape.size);
    for (auto a = boxes.begin(); a != boxes.end(); ++a) {
      const bool onScreen = a->second.max.y < screen.y && a->second.min.y > 0.0f;
      if (a->second.min.y > screen.y || a->second.max.y < 0.0f) continue;  // parked off screen
      EXPECT_TRUE(onScreen) << a->first << " is cut by the screen's edge";
      for (auto b = std::next(a); b != boxes.end(); ++b) {
        EXPECT_FALSE(a->second.Overlaps(b->second)) << a->first << " and " << b->first << " overlap";
      }
    }
  }
}

}  // namespace
}  // namespace game::test
