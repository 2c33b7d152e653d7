// The progression managers' section of the report: what the scene screen, the shop, the wheel and the
// network day show and store, per scene its build and its coloured parts.
#include "MetaGame.h"

#include "game/content/island/Islands.h"
#include "game/meta/MapManager.h"
#include "game/meta/ShopManager.h"
#include "game/scene/SessionReport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace game::test {
namespace {

TEST(MetaReport, TellsTheManagersFlagsAndEverySceneColouredParts) {
  MetaGame g;
  g.Installed();
  // Store keys count scenes from 0 and currentMap counts from 1, so unlockMap3 and buildMap3
  // belong to scene 4, found at index 3 of the report's list.
  g.Set("unlockMap3", 1);
  g.Set("buildMap3", 30000);
  g.Set("currentMap", 4);
  g.Launch("2026-03-10");
  g.shop().OnGetInShop();
  g.Step(0.7f);
  const nlohmann::json meta = SessionReport::Build(g.world(), g.gm(), &g.store(), "endless")["meta"];

  const nlohmann::json& scenes = meta["scenes"];
  EXPECT_EQ(scenes["currentMap"], 4);
  EXPECT_EQ(scenes["tiyanNow"], false);
  EXPECT_EQ(scenes["screenOpen"], false);
  ASSERT_EQ(scenes["scenes"].size(), 7u);
  const nlohmann::json& four = scenes["scenes"][3];
  EXPECT_EQ(four["name"], "沙漠绿洲");
  EXPECT_EQ(four["unlocked"], true);
  EXPECT_EQ(four["buildPoints"], 30000);
  EXPECT_EQ(four["target"], 60000);
  EXPECT_EQ(four["parts"], Islands::PartCount(4));
  // 30000 of 60000 points is half the target. The reported count must match both the rule worked
  // out from plain numbers and the count the running map manager gives.
  EXPECT_EQ(four["colouredParts"], MapManager::BuildShowCount(30000, 60000, Islands::FenceCount(4), Islands::PartCount(4)));
  EXPECT_EQ(four["colouredParts"], g.map().ColouredParts(4));
  // Scene 2 was given no unlock and no points, so it covers the locked case.
  EXPECT_EQ(scenes["scenes"][1]["unlocked"], false);
  EXPECT_EQ(scenes["scenes"][1]["colouredParts"], 0);

  EXPECT_EQ(meta["shop"]["open"], true);
  EXPECT_EQ(meta["shop"]["state"], "inUse");
  EXPECT_EQ(meta["shop"]["owned"], nlohmann::json::array({1}));
  EXPECT_EQ(meta["wheel"]["busy"], false);
  // Installed stored roll as 0, and a first network day is only recorded without counting as a new
  // day, so no free spin is granted.
  EXPECT_EQ(meta["wheel"]["freeSpin"], false);
  EXPECT_EQ(meta["networkTime"]["errorTime"], false);
  EXPECT_EQ(meta["networkTime"]["answered"], true);
}

}  // namespace
}  // namespace game::test
