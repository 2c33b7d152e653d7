// The colour theme of the play scene: which list a scene number picks, which colour each choice targets
// (the last one first, then the next, wrapping), the blend of the floor, the circle and the camera toward
// it in real time, key C, and the celebration burst replayed by ShowPart.
#include "GameFixture.h"

#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/UiImage.h"
#include "game/app/EffectManager.h"
#include "game/meta/Prefs.h"
#include "game/scene/GameScene.h"

#include "game/scene/SessionReport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace game::test {
namespace {

EffectManager& Effects() { return *EffectManager::instance; }

glm::vec4 Grey(float v) { return {v, v, v, 1.0f}; }

TEST(Theme, EachSceneNumberPicksItsList) {
  GameFixture g;
  EffectManager& e = Effects();
  // One telling colour per list.
  e.randomColorList = {Grey(0.1f)};
  EffectManager::Colours* maps[] = {&e.Map1, &e.Map2, &e.Map3, &e.Map4, &e.Map5, &e.Map6, &e.Map7, &e.Map8};
  for (int k = 0; k < 8; ++k) *maps[k] = {Grey(0.2f + 0.05f * static_cast<float>(k))};
  const struct {
    int scene;
    const EffectManager::Colours* list;
  } cases[] = {{1, &e.randomColorList}, {2, &e.Map4}, {3, &e.Map3}, {4, &e.Map1}, {5, &e.Map2},
               {6, &e.Map5},           {7, &e.Map6}, {8, &e.Map7}, {9, &e.Map8}};
  for (const auto& c : cases) {
    e.RandomOneColor(c.scene);
    EXPECT_EQ(e.theme(), c.scene);
    EXPECT_EQ(e.currentColorList, *c.list) << "scene " << c.scene;
    EXPECT_EQ(e.target(), c.list->front()) << "scene " << c.scene;
  }
  // Any other number keeps the theme in use.
  for (int other : {0, 10, -3}) {
    e.RandomOneColor(other);
    EXPECT_EQ(e.theme(), 9);
    EXPECT_EQ(e.currentColorList, e.Map8);
  }
}

TEST(Theme, TheFirstChoiceTargetsTheLastColourAndLaterOnesTheNextWrapping) {
  GameFixture g;  // its scene load made the first choice, for the stored scene ("currentMap" 1)
  EffectManager& e = Effects();
  const int n = static_cast<int>(e.randomColorList.size());
  ASSERT_GE(n, 2);
  EXPECT_TRUE(e.firstin);
  EXPECT_EQ(e.theme(), 1);
  EXPECT_EQ(e.aimIndex, n - 1);
  EXPECT_EQ(e.target(), e.randomColorList.back());
  EXPECT_TRUE(e.changeTime);

  // Every game start and restart steps on, round the list.
  g.StartEndless();
  EXPECT_EQ(e.aimIndex, 0);
  for (int i = 1; i <= n; ++i) {
    g.gm().ResetLevel(false, true);
    EXPECT_EQ(e.aimIndex, i % n) << "restart " << i;
  }
  // A scene change keeps counting in the new list; key C takes the next colour too.
  e.RandomOneColor(3);
  const int m = static_cast<int>(e.Map3.size());
  const int afterChange = 1 % m;  // the last restart came back to 0
  EXPECT_EQ(e.aimIndex, afterChange);
  eng::InputSystem::Of(g.world()).PushKey(eng::Key::C, true);
  g.StepFrames(1);
  eng::InputSystem::Of(g.world()).PushKey(eng::Key::C, false);
  g.StepFrames(1);
  EXPECT_EQ(e.aimIndex, (afterChange + 1) % m);
  EXPECT_EQ(e.target(), e.Map3[static_cast<std::size_t>((afterChange + 1) % m)]);

  // A theme without colours has nothing to step to.
  e.Map3.clear();
  e.RandomOneColor(3);
  EXPECT_TRUE(e.currentColorList.empty());
  e.NextColor();
  EXPECT_FALSE(e.currentColorList.size());
}

TEST(Theme, TheFloorTheCircleAndTheCameraBlendTowardItInRealTime) {
  GameFixture g;
  EffectManager& e = Effects();
  // A drawn floor of its own.
  eng::GameObject& floor = g.world().CreateObject("Floor");
  auto& mr = floor.AddComponent<eng::MeshRenderer>(eng::MeshFactory::Plane(), std::make_shared<eng::Material>());
  mr.sharedMaterial->colour = Grey(0.0f);
  const eng::MaterialPtr shared = mr.sharedMaterial;
  e.floorMesh = floor.ref();
  e.floorMat = nullptr;
  e.crricle.Get()->color = Grey(0.0f);
  e.cam.Get()->backgroundColor = Grey(0.0f);
  e.currentColorList = {Grey(1.0f), {1.0f, 0.6f, 0.2f, 1.0f}};
  e.firstin = true;
  e.aimIndex = 0;
  e.NextColor();  // toward (1, 0.6, 0.2)
  const glm::vec4 aim{1.0f, 0.6f, 0.2f, 1.0f};

  g.world().clock().timeScale = 0.0f;  // a paused game still blends
  g.StepFrames(1);
  ASSERT_NE(e.floorMat, nullptr) << "the floor's own material is taken";
  EXPECT_NE(e.floorMat, shared);
  EXPECT_EQ(mr.sharedMaterial, e.floorMat);
  const float t = EffectManager::kBlendRate * g.world().clock().unscaledDeltaTime;
  EXPECT_NEAR(e.floorMat->colour.g, 0.6f * t, 1e-5f);
  EXPECT_NEAR(e.crricle.Get()->color.r, 1.0f * t, 1e-5f);
  EXPECT_NEAR(e.cam.Get()->backgroundColor.r, 0.4f * t, 1e-5f);
  EXPECT_TRUE(e.changeTime);

  ASSERT_TRUE(g.StepUntil([&] { return !e.changeTime; }, 5.0f)) << "the blend ends once the floor is there";
  EXPECT_TRUE(EffectManager::SameColour(e.floorMat->colour, aim));
  EXPECT_TRUE(EffectManager::SameColour(e.floorColour(), aim));
  EXPECT_NEAR(e.cam.Get()->backgroundColor.g, 0.4f * 0.6f, 0.01f);
  EXPECT_FLOAT_EQ(e.cam.Get()->backgroundColor.a, 1.0f);
  EXPECT_NEAR(e.crricle.Get()->color.b, 0.2f, 0.01f);

  // The report tells the theme and where the blend is.
  const nlohmann::json r = SessionReport::Build(g.world(), g.gm(), &g.store(), "endless");
  ASSERT_TRUE(r.contains("effects"));
  EXPECT_EQ(r["effects"]["target"], "#FF9933");
  EXPECT_EQ(r["effects"]["floor"], "#FF9933");
  EXPECT_EQ(r["effects"]["changeTime"], false);
  EXPECT_EQ(r["effects"]["flights"], 0);
}

// Counts the times its object was shown.
class ShownCounter : public eng::Component {
 public:
  int shown = 0;
  void OnEnable() override { ++shown; }
};

TEST(Theme, ShowPartReplaysTheCelebration) {
  GameFixture g;
  eng::GameObject* partc = Effects().partc.Get();
  ASSERT_NE(partc, nullptr);
  EXPECT_FALSE(partc->activeSelf()) << "nothing celebrates at launch";
  auto& counter = partc->AddComponent<ShownCounter>();
  Effects().ShowPart();
  Effects().ShowPart();
  EXPECT_EQ(counter.shown, 2);
  EXPECT_TRUE(partc->activeSelf());
}

}  // namespace
}  // namespace game::test
