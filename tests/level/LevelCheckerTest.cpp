// The level checker from outside: a level that cannot be won fails the check and is named, a level that
// does not start calm is named with what moved, a found proof is kept and then replayed (also by the game
// itself, through its input script), and bad input stops the check with 2.
#include "GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#if defined(CUBESHOT_LEVELS_BIN) && defined(CUBESHOT_BIN)

namespace {

using game::test::GameRun;
using game::test::TempFile;

GameRun RunChecker(const std::string& args) { return game::test::RunProgram(CUBESHOT_LEVELS_BIN, args, true); }

TEST(LevelChecker, NamesTheLevelThatCannotBeWonOrDoesNotStartCalm) {
  const std::string table = TempFile("checked.json", R"({"levels": [
      {"e_cubedata": "4,5|4,10", "e_aim": "8x1", "e_step": "6"},
      {"e_cubedata": "4,5", "e_aim": "256x1", "e_step": "2"},
      {"e_cubedata": "8,5|8,5", "e_aim": "32x1", "e_step": "6"}]})");
  const std::string proofs = TempFile("checked-proofs.json", "");
  std::filesystem::remove(proofs);
  const GameRun r = RunChecker("check " + table + " --seeds 2 --jobs 3 --search-tries 400 --proofs " + proofs +
                               " --write-proofs --report json");
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("level 2: not proven"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("level 3: not calm: a 16 was made"), std::string::npos) << r.out;
  const auto json = nlohmann::json::parse(r.out.substr(r.out.find('{'), r.out.rfind('}') - r.out.find('{') + 1));
  ASSERT_EQ(json["levels"].size(), 3u);
  EXPECT_TRUE(json["levels"][0]["calm"]);
  EXPECT_TRUE(json["levels"][0]["proven"]);
  EXPECT_EQ(json["levels"][0]["proof"], "found");
  EXPECT_EQ(json["levels"][0]["seeds"], 2);
  EXPECT_FALSE(json["levels"][1]["proven"]);
  EXPECT_EQ(json["levels"][1]["losses"]["outOfSteps"], 2) << "the auto player runs out of steps";

  // The proof found is kept: the next check replays it, and so does the game through its script.
  const GameRun again = RunChecker("check " + table + " --only 1 --seeds 1 --proofs " + proofs);
  EXPECT_EQ(again.code, 0) << again.out;
  EXPECT_NE(again.out.find("stored"), std::string::npos) << again.out;
  std::filesystem::copy_file(proofs, std::filesystem::path(table).parent_path() / "level-proofs.json",
                             std::filesystem::copy_options::overwrite_existing);
  const GameRun script = RunChecker("proof 1 " + table + " --script");
  ASSERT_EQ(script.code, 0) << script.out;
  const std::string scriptFile = TempFile("proof-1.json", script.out);
  const GameRun game = game::test::RunGame("--headless --mode level --levels " + table + " --set mlevel=1 --seed 1 --seconds 20 --script " +
                                           scriptFile + " --report json");
  ASSERT_EQ(game.code, 0);
  EXPECT_TRUE(nlohmann::json::parse(game.out)["level"]["flags"]["levelsuccess"]) << "the game replays the proof to a win";
  std::filesystem::remove(std::filesystem::path(table).parent_path() / "level-proofs.json");
}

TEST(LevelChecker, BadInputStopsTheCheckWithTwo) {
  const std::string bad = TempFile("bad-levels.json", R"({"levels": [{"e_cubedata": "8,15", "e_aim": "16x1", "e_step": "5"}]})");
  const GameRun r = RunChecker("check " + bad);
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.out.find("level 1: e_cubedata item 1 \"8,15\": column 15 not in 1..14"), std::string::npos) << r.out;
  const std::string good = TempFile("good-levels.json", R"({"levels": [{"e_cubedata": "4,5|4,10", "e_aim": "8x1", "e_step": "6"}]})");
  EXPECT_EQ(RunChecker("check " + good + " --only 2").code, 2);
  EXPECT_EQ(RunChecker("check " + good + " --only 1-x").code, 2);
  EXPECT_EQ(RunChecker("check /nonexistent/levels.json").code, 2);
  const std::string badProofs = TempFile("bad-proofs.json", R"({"proofs": [{"level": "one"}]})");
  EXPECT_EQ(RunChecker("check " + good + " --proofs " + badProofs).code, 2);
  EXPECT_EQ(RunChecker("proof 3 " + good).code, 2);
}

}  // namespace

#endif
