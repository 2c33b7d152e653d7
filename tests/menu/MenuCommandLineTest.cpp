// The executable on its menu: it opens there, --mode still starts straight in a mode, a scripted run
// plays an endless and a projectile game through the menu and reports both games' records, and the quit
// dialog ends a run.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#ifdef CUBESHOT_BIN

namespace {

struct Result {
  int code = -1;
  nlohmann::json report;
};

Result RunGame(const std::string& args) {
  const std::string cmd = std::string(CUBESHOT_BIN) + " --headless --report json " + args + " 2>/dev/null";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {};
  std::array<char, 4096> buf{};
  std::size_t n = 0;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  const int status = pclose(p);
  Result r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.report = nlohmann::json::parse(out, nullptr, false);
  return r;
}

std::string Repo(const std::string& path) {
  const char* dir = std::getenv("CUBESHOT_SOURCE_DIR");
  return std::string(dir ? dir : ".") + "/" + path;
}

TEST(MenuCommandLine, TheGameOpensOnTheMenuAndModeStartsStraightInAGame) {
  const Result menu = RunGame("--seconds 2");
  ASSERT_EQ(menu.code, 0);
  EXPECT_EQ(menu.report["mode"], "menu");
  EXPECT_EQ(menu.report["modes"]["screen"], "menu");
  EXPECT_EQ(menu.report["menu"]["group"], "main");
  EXPECT_FALSE(menu.report["session"]["inGame"].get<bool>());
  EXPECT_TRUE(menu.report["texts"].contains("goldText"));
  EXPECT_FALSE(menu.report["texts"].contains("currentSourceText"));

  // Straight in: the HUD from the first frame on, the menu already gone.
  const Result endless = RunGame("--mode endless --seconds 0.05");
  ASSERT_EQ(endless.code, 0);
  EXPECT_EQ(endless.report["modes"]["screen"], "inMode");
  EXPECT_EQ(endless.report["modes"]["menuAlpha"], 0.0);
  EXPECT_TRUE(endless.report["texts"].contains("currentSourceText"));
  EXPECT_FALSE(endless.report["texts"].contains("goldText"));
  // A pile needs a game: it plays the endless one.
  EXPECT_EQ(RunGame("--pile 5 --seconds 0.5").report["modes"]["mode"], "endless");
}

// data/scripts/menu-endless-water.json: 经典模式, 无尽模式, eight shots, a cube over the red line, the revive
// declined, the results' 返回菜单, 喷射模式, the volley, eight shots. Both games' records are stored.
TEST(MenuCommandLine, AScriptedRunPlaysEndlessAndProjectileThroughTheMenu) {
  const Result r = RunGame("--seconds 54 --seed 1 --script " + Repo("data/scripts/menu-endless-water.json"));
  ASSERT_EQ(r.code, 0);
  const nlohmann::json& keys = r.report["keys"];
  EXPECT_EQ(keys["jiesuo5"], 1) << "the endless game ended";
  EXPECT_EQ(keys["playwjone"], 1);
  EXPECT_GT(keys["bestsource"].get<int>(), 0);
  EXPECT_EQ(keys["totolsource"], keys["bestsource"]) << "one finished game, its score the best";
  EXPECT_GT(keys["bestsourceHD"].get<int>(), 0) << "the projectile game's own best";
  EXPECT_EQ(r.report["modes"]["mode"], "water");
  EXPECT_EQ(r.report["modes"]["screen"], "inMode");
  EXPECT_TRUE(r.report["session"]["waterMode"].get<bool>());
  EXPECT_EQ(r.report["scores"]["bestSource"], keys["bestsourceHD"]);
  EXPECT_EQ(r.report["texts"]["bestSourceText"],
            "<color=#FF0000>最佳:" + std::to_string(keys["bestsourceHD"].get<int>()) + "</color>");
}

// What scripts/play.sh runs on a machine with no display: two taps from the menu into an endless game,
// which the auto player then plays.
TEST(MenuCommandLine, TheMenuScriptTapsIntoAGameTheAutoPlayerPlays) {
  const Result r = RunGame("--seconds 12 --seed 1 --autoplay --script " + Repo("data/scripts/menu-endless.json"));
  ASSERT_EQ(r.code, 0);
  EXPECT_EQ(r.report["modes"]["mode"], "endless");
  EXPECT_EQ(r.report["modes"]["screen"], "inMode");
  EXPECT_GT(r.report["session"]["shootCount"].get<int>(), 3);
}

TEST(MenuCommandLine, TheQuitDialogEndsTheRun) {
  const auto script = std::filesystem::temp_directory_path() / ("cubeshot-quit-" + std::to_string(::getpid()) + ".json");
  std::ofstream(script) << R"({"events": [{"t": 1.0, "type": "key_tap", "key": "Escape"},
                                          {"t": 1.5, "type": "click", "object": "QuitBtn"}]})";
  const Result r = RunGame("--seconds 30 --script " + script.string());
  ASSERT_EQ(r.code, 0);
  EXPECT_LT(r.report["realTime"].get<double>(), 2.0);
  EXPECT_EQ(r.report["modes"]["quitDialog"], true);
  std::filesystem::remove(script);
}

}  // namespace

#endif
