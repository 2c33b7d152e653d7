// Level mode through the cubeshot executable: the table it plays, the report's level section, and a table
// that does not hold (logged; level mode then has nothing to play and exits 2).
#include "GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#ifdef CUBESHOT_BIN

namespace {

using game::test::RunGame;
using game::test::TempFile;
using Result = game::test::GameRun;

// The first level mixes a plain ice, a bound ice, a bound 16 and a bound sealed 32, so one short
// run without shots covers the obstacle, binding and target parts of the report.
TEST(LevelCommandLine, PlaysTheTableItIsGivenAndReportsTheLevel) {
  const std::string table = TempFile("table.json", R"({"levels": [
      {"e_cubedata": "8,4|10003,8|43000,11|40016,2|50032,13", "e_aim": "32x1,-1x2", "e_step": "6"},
      {"e_cubedata": "4,7", "e_aim": "8x1", "e_step": "3"}]})");
  // mlevel is the 1-based level number, so 1 picks the first of the two records.
  const Result r = RunGame("--headless --mode level --levels " + table + " --set mlevel=1 --seconds 2 --report json");
  ASSERT_EQ(r.code, 0) << r.out;
  const auto report = nlohmann::json::parse(r.out);
  const auto& level = report["level"];
  EXPECT_EQ(level["number"], 1);
  EXPECT_EQ(level["levels"], 2);
  EXPECT_EQ(level["steps"], 6);
  // The targets come first in their listed order, 32 and -1, then 64. With 32 as the largest
  // target, 16 is not added as too big.
  EXPECT_EQ(level["excString"], nlohmann::json::array({"32", "-1", "64"}));
  ASSERT_EQ(level["targets"].size(), 2u);
  EXPECT_EQ(level["targets"][0]["size"], 32);
  EXPECT_EQ(level["targets"][1]["count"], 2);
  EXPECT_EQ(level["flags"]["levelsuccess"], false);
  std::vector<std::string> kinds;
  for (const auto& o : level["obstacles"]) kinds.push_back(o["kind"]);
  // 40016 is a numbered cube that carries a binding, so it is not listed here but under bindings
  // below.
  EXPECT_EQ(kinds, (std::vector<std::string>{"CellIceBox", "CellIceBox", "KunBnagBox"}));
  int bound = 0;
  // An obstacle that reports no haveKunBang counts as unbound. 43000 and 50032 carry a binding and
  // 10003 does not, which gives 2.
  for (const auto& o : level["obstacles"]) bound += o.value("haveKunBang", false) ? 1 : 0;
  EXPECT_EQ(bound, 2);
  ASSERT_EQ(level["bindings"].size(), 1u) << "the bound 16";
  EXPECT_EQ(level["bindings"][0]["value"], 16);
  EXPECT_EQ(report["texts"]["levelText"], "第1关");
  EXPECT_EQ(report["texts"]["stepText"], "6<size=20>步</size>");
  EXPECT_EQ(report["mode"], "level");
}

TEST(LevelCommandLine, ABadTableIsLoggedAndLevelModeHasNothingToPlay) {
  const std::string bad = TempFile("bad.json", R"({"levels": [{"e_cubedata": "8,3|16,4|10001,15", "e_aim": "32x1", "e_step": "12"}]})");
  // The runs whose log is searched pass true as the second argument; those that ask for a JSON
  // report leave it out.
  const Result level = RunGame("--headless --mode level --levels " + bad + " --seconds 1", true);
  EXPECT_EQ(level.code, 2);
  EXPECT_NE(level.out.find("level 1: e_cubedata item 3 \"10001,15\": column 15 not in 1..14"), std::string::npos) << level.out;
  // The other modes run without levels.
  const Result endless = RunGame("--headless --mode endless --levels " + bad + " --seconds 1 --report json");
  EXPECT_EQ(endless.code, 0);
  const Result missing = RunGame("--headless --mode level --levels /nonexistent/levels.json --seconds 1", true);
  EXPECT_EQ(missing.code, 2);
  EXPECT_NE(missing.out.find("/nonexistent/levels.json: cannot read"), std::string::npos) << missing.out;
}

TEST(LevelCommandLine, TheShippedTablePlaysByDefault) {
  const Result r = RunGame("--headless --mode level --seconds 1 --report json");
  ASSERT_EQ(r.code, 0);
  const auto report = nlohmann::json::parse(r.out);
  // A lower bound, so levels can be added to the table without touching this test.
  EXPECT_GE(report["level"]["levels"].get<int>(), 1);
  EXPECT_EQ(report["level"]["number"], 1);
}

}  // namespace

#endif
