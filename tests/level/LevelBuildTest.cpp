// Building a level into the scene: what each code places, where each column stacks it, the targets and
// the values the launcher must not offer; and which level is built for a stored number.
#include "LevelFixture.h"

#include "game/core/Obstacle.h"
#include "game/level/LevelBuilder.h"
#include "game/level/ListPosition.h"
#include "game/level/TargetCell.h"
#include "game/props/CellIceBox.h"
#include "game/props/KunBnagBox.h"
#include "game/scene/LevelScene.h"
#include "engine/render/Look.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fmt/format.h>

#include <cmath>

namespace game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// What was placed, by column, bottom up: "16@2.0" for a numbered 16 two and a half above slot 0's base,
// "KunBnagBox 64+@-0.5" for a sealed 64 carrying a binding.
std::vector<std::string> Placed(GameFixture& g) {
  std::vector<std::string> out;
  const auto& bases = g.gm().spawnPos;
  for (eng::Transform* t : g.gm().shootPool->transform().children()) {
    const eng::GameObject& o = t->gameObject();
    const glm::vec3 p = o.transform().localPosition();
    std::size_t column = 0;
    float best = 1e9f;
    for (std::size_t i = 0; i < bases.size(); ++i) {
      const glm::vec3 b = bases[i]->transform().localPosition();
      const float d = std::hypot(p.x - b.x, p.z - b.z);
      if (d < best) best = d, column = i;
    }
    const float height = p.y - bases[column]->transform().localPosition().y;
    std::string what;
    if (const CellBox* c = o.GetComponent<CellBox>()) {
      what = std::to_string(c->id) + (c->haveKunBang ? "+" : "");
    } else if (const KunBnagBox* k = o.GetComponent<KunBnagBox>()) {
      what = fmt::format("KunBnagBox {}{}", k->size, k->haveKunBang ? "+" : "");
    } else if (const CellIceBox* ice = o.GetComponent<CellIceBox>()) {
      what = std::string("CellIceBox") + (ice->haveKunBang ? "+" : "");
    } else if (const Obstacle* ob = o.GetComponent<Obstacle>()) {
      what = ob->kind();
    }
    out.push_back(fmt::format("{}: {}@{:.1f}", column + 1, what, height));
  }
  return out;
}

TEST(LevelBuilder, StacksEachColumnLargestCodeFirstFromSlotZeroUp) {
  struct Case {
    const char* cubes;
    std::vector<std::string> placed;
  };
  const Case cases[] = {
      {"8,3|10003,3|32,3", {"3: CellIceBox@-0.5", "3: 32@2.0", "3: 8@4.5"}},
      {"20008,5|50064,5", {"5: KunBnagBox 64+@-0.5", "5: KunBnagBox 8@2.0"}},
      // An unlisted obstacle code keeps its slot: the cubes over it stand where they would.
      {"8,7|10005,7|16,7", {"7: 16@2.0", "7: 8@4.5"}},
      {"40016,2|43000,1|10001,14|10002,9|10004,4",
       {"1: CellIceBox+@-0.5", "2: 16+@-0.5", "4: XuanWoBox@-0.5", "9: WenHaoBox@-0.5", "14: AddStepBox@-0.5"}},
      {"2,6|4,6|2,6", {"6: 4@-0.5", "6: 2@2.0", "6: 2@4.5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cubes);
    LevelFixture g;
    g.gm().levelMode = true;
    g.gm().listPosition->ClearAll();
    LevelBuilder::BuildLevel(g.gm(), c.cubes, "16x1", 9);
    EXPECT_THAT(Placed(g), ElementsAreArray(c.placed));
  }
}

TEST(LevelBuilder, TargetsBecomeCellsInOrderAndExcludeTheirValuesFromTheLauncher) {
  struct Case {
    const char* aim;
    std::vector<std::string> cells;  // "size x count picture"
    std::vector<std::string> excluded;
  };
  const Case cases[] = {
      {"8x2", {"8x2 Target/8"}, {"8", "16", "32", "64"}},
      {"16x1", {"16x1 Target/16"}, {"16", "32", "64"}},
      {"32x2,64x1", {"32x2 Target/32", "64x1 Target/64"}, {"32", "64", "64"}},
      {"-1x2", {"-1x2 Target/-1"}, {"-1", "16", "32", "64"}},
      {"128x1,16x3", {"128x1 Target/128", "16x3 Target/16"}, {"128", "16", "64"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aim);
    LevelFixture g;
    g.gm().levelMode = true;
    LevelBuilder::BuildLevel(g.gm(), "40002,1|40004,3|8,5", c.aim, 12);
    std::vector<std::string> cells;
    for (const auto& ref : g.gm().targetCellList) {
      const TargetCell* t = ref.Get();
      cells.push_back(fmt::format("{}x{} {}", t->size, t->count, t->picture));
    }
    EXPECT_THAT(cells, ElementsAreArray(c.cells));
    EXPECT_THAT(g.gm().excString, ElementsAreArray(c.excluded));
    EXPECT_EQ(g.gm().stepCount, 12);
  }
}

TEST(LevelBuilder, ATargetWithoutAPictureShowsNoneAndASealedValueWithoutAFaceKeepsItsOwn) {
  LevelFixture g;
  g.gm().levelMode = true;
  LevelBuilder::BuildLevel(g.gm(), "8,1", "16x1", 5);
  TargetCell& cell = g.Cell(0);
  EXPECT_EQ(cell.PictureFor(4), "");       // below the first picture
  EXPECT_EQ(cell.PictureFor(131072), "");  // beyond the last
  EXPECT_EQ(cell.PictureFor(-3), "");      // an item without a picture
  EXPECT_EQ(cell.PictureFor(-9), "Target/-1");
  cell.Init(4, 1);
  EXPECT_EQ(cell.picture, "");
  LevelBuilder::SpawnDifferentBox(g.gm(), 20016, {0.0f, 2.0f, -40.0f});
  KunBnagBox* sealed = g.All<KunBnagBox>().back();
  sealed->InitBox(128);  // no face for 128
  EXPECT_EQ(sealed->size, 128);
  EXPECT_EQ(sealed->gameObject().tag(), "128");
  EXPECT_EQ(sealed->gameObject().GetComponent<eng::Look>()->texture, "Obstacle/KunBnag16");
}

TEST(LevelBuilder, AStoredNumberOutsideTheTableBuildsTheNearestLevelAndKeepsTheNumber) {
  struct Case {
    int stored;
    const char* title;
    int built;  // the value of the level's single cube
  };
  const Case cases[] = {{0, "第1关", 2}, {-5, "第1关", 2}, {2, "第2关", 4}, {3, "第3关", 8}, {99, "第3关", 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    LevelFixture g;
    g.Play({Level("2,7", "8x1", "5"), Level("4,7", "8x1", "5"), Level("8,7", "16x1", "5")}, c.stored);
    EXPECT_EQ(g.TextOf("levelText"), c.title);
    EXPECT_EQ(g.Key("mlevel"), c.stored);
    std::vector<int> values;
    for (CellBox* cube : g.Cubes()) values.push_back(cube->id);
    EXPECT_THAT(values, ElementsAre(c.built));
  }
}

TEST(LevelBuilder, WithoutATableNothingIsBuilt) {
  LevelFixture g;
  g.store().SetInt("mlevel", 1);
  LevelScene::StartLevel(g.gm());
  // No steps either, so the launcher stays empty; the player leaves through the pause panel.
  EXPECT_FALSE(g.WaitForLauncher(2.0f));
  EXPECT_TRUE(g.Cubes().empty());
  EXPECT_TRUE(g.gm().targetCellList.empty());
  EXPECT_EQ(g.TextOf("levelText"), "第1关");
}

}  // namespace
}  // namespace game::test
