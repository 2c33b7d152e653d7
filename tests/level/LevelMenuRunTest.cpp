// Level mode entered as a player enters it, through the cubeshot executable and data/scripts/menu-level.json:
// the menu's level group and its start button, level 1 played by its stored proof, the success panel's
// 下一关 on to level 2, the pause panel's 返回菜单, and the menu back with its level group showing level 2.
#include "GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#if defined(CUBESHOT_BIN) && defined(CUBESHOT_LEVELS_BIN)

namespace {

using game::test::RunGame;
using game::test::RunProgram;

std::string Repo(const std::string& path) {
  const char* dir = std::getenv("CUBESHOT_SOURCE_DIR");
  return std::string(dir ? dir : ".") + "/" + path;
}

std::vector<nlohmann::json> Drags(const nlohmann::json& script) {
  std::vector<nlohmann::json> out;
  for (const nlohmann::json& e : script["events"]) {
    if (e["type"] == "drag") out.push_back(e);
  }
  return out;
}

TEST(LevelMenuRun, LevelOneWonByItsProofLeadsOnToLevelTwoWhichTheMenuThenShows) {
  const std::string file = Repo("data/scripts/menu-level.json");
  // The script's shots are level 1's proof, all moved by the time the level starts after its button.
  const game::test::GameRun proof = RunProgram(CUBESHOT_LEVELS_BIN, "proof 1 --script");
  ASSERT_EQ(proof.code, 0) << proof.out;
  const std::vector<nlohmann::json> proven = Drags(nlohmann::json::parse(proof.out));
  const std::vector<nlohmann::json> played = Drags(nlohmann::json::parse(std::ifstream(file)));
  ASSERT_EQ(played.size(), proven.size());
  ASSERT_FALSE(played.empty());
  const double shift = played[0]["t"].get<double>() - proven[0]["t"].get<double>();
  for (std::size_t i = 0; i < played.size(); ++i) {
    EXPECT_NEAR(played[i]["t"].get<double>() - proven[i]["t"].get<double>(), shift, 1e-6) << i;
    EXPECT_EQ(played[i]["from"], proven[i]["from"]) << i;
    EXPECT_EQ(played[i]["to"], proven[i]["to"]) << i;
  }

  const game::test::GameRun run = RunGame("--headless --seed 1 --seconds 20 --script " + file + " --report json");
  ASSERT_EQ(run.code, 0);
  const nlohmann::json report = nlohmann::json::parse(run.out);
  const nlohmann::json& keys = report["keys"];
  EXPECT_EQ(keys["mlevel"], 2);
  EXPECT_EQ(keys["gold"], 100 + 150 + 7 * 20) << "level 1 won as its proof wins it, seven steps left";
  EXPECT_EQ(report["modes"]["screen"], "menu");
  EXPECT_FALSE(report["session"]["inGame"].get<bool>());
  // The level group the player left by is still up, and shows where they are now.
  EXPECT_EQ(report["menu"]["group"], "level");
  EXPECT_EQ(report["menu"]["levelText"], "[第2关]");
  EXPECT_TRUE(report["menu"]["buttons"].contains("StartLevelBtn"));
}

}  // namespace

#endif
