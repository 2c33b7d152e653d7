// The cubeshot executable end to end: a scripted headless run and its JSON report, and clear failures on bad
// flags and files.
#include "GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#ifdef CUBESHOT_BIN

namespace {

using game::test::RunGame;
using game::test::TempFile;
using Result = game::test::GameRun;

// Both runs share one script of two mirrored drags, 160 pixels right and then 160 left, three
// seconds apart, so each fires its own shot. The second run exists only to be compared with the
// first.
TEST(CommandLine, ScriptedHeadlessRunReportsTheSession) {
  const std::string script = TempFile("shots.json", R"({"events": [
    {"t": 1.0, "type": "drag", "from": [540, 700], "to": [700, 700], "duration": 0.3},
    {"t": 4.0, "type": "drag", "from": [540, 700], "to": [380, 700], "duration": 0.3}]})");
  const Result r = RunGame("--headless --mode endless --seconds 6 --seed 4 --set gold=12 --script " + script + " --report json");
  ASSERT_EQ(r.code, 0) << r.out;
  const auto report = nlohmann::json::parse(r.out);
  EXPECT_EQ(report["mode"], "endless");
  // Headless time moves in fixed steps of 1/64 s, so 6 s is 6 x 64 = 384 frames whatever the
  // machine's speed.
  EXPECT_EQ(report["frames"], 384);
  EXPECT_EQ(report["session"]["shootCount"], 2);
  EXPECT_EQ(report["keys"]["gold"], 12);
  ASSERT_GE(report["cubes"].size(), 2u);
  for (const auto& c : report["cubes"]) {
    // The label is compared as text with the value's decimal digits, so a cube whose face was not
    // refreshed after a change of value fails here.
    EXPECT_EQ(c["label"], std::to_string(c["value"].get<int>()));
    EXPECT_EQ(c["onlyID"].get<std::string>().size(), 3u);
    EXPECT_EQ(c["position"].size(), 3u);
  }
  // Same seed, same script: the same game.
  const Result again = RunGame("--headless --mode endless --seconds 6 --seed 4 --set gold=12 --script " + script + " --report json");
  // The whole output is compared, not chosen fields. Anything in the report that differs between
  // runs, such as a wall clock time, would break this.
  EXPECT_EQ(again.out, r.out);
  std::filesystem::remove(script);
}

TEST(CommandLine, BadInputFailsWithAMessageAndNoRun) {
  // Both files are well-formed JSON, so the failure must come from checking their content: an
  // unknown event type here, a word where coldtime needs a number in the next.
  const std::string badScript = TempFile("bad.json", R"({"events": [{"t": 1, "type": "prss"}]})");
  const std::string badScene = TempFile("scene.json", R"({"session": {"coldtime": "soon"}})");
  // Apart from the bare --headless and --bogus, each entry carries --headless --seconds 1, so it
  // is refused for its own bad part and not for a missing run length.
  const char* cases[] = {"--headless", "--headless --seconds 1 --mode duel",
                         "--headless --seconds 1 --bot", "--headless --seconds 1 --mode match --bot-aim random",
                         "--headless --seconds 1 --mode match --battle nowhere", "--headless --seconds 1 --set nokey",
                         "--headless --seconds 1 --scene-set session.jumpRate=500", "--bogus",
                         "--headless --seconds 1 --script /nonexistent/shots.json"};
  for (const char* args : cases) {
    const Result r = RunGame(std::string(args) + " --report json");
    EXPECT_NE(r.code, 0) << args;
    // Even with --report json asked for, standard output stays empty, so a caller that parses it
    // gets no half-written report.
    EXPECT_TRUE(r.out.empty()) << args;
  }
  // Here the exact exit code counts: 2 is what the program returns for input it refuses, while the
  // loop above accepts any code but 0.
  EXPECT_EQ(RunGame("--headless --seconds 1 --script " + badScript).code, 2);
  EXPECT_EQ(RunGame("--headless --seconds 1 --scene " + badScene).code, 2);
  std::filesystem::remove(badScript);
  std::filesystem::remove(badScene);
}

TEST(CommandLine, FromTheThirdFinishedGameOnTheScriptedShotsAreFired) {
  // The skill panel opens 0.501 s after the start; leaving it starts play.
  const char* dir = std::getenv("CUBESHOT_SOURCE_DIR");
  // Without the variable the path is taken from the working directory. If the file cannot be
  // opened, parse throws on the empty stream and the test fails there.
  std::ifstream in(std::string(dir ? dir : ".") + "/data/scripts/sample-shots.json");
  nlohmann::json sample = nlohmann::json::parse(in);
  // The click goes in front of the sample's own events. At 0.55 s it comes 0.049 s after the panel
  // opens, about three frames of 1/64 s; before 0.501 s there would be no open panel to close.
  sample["events"].insert(sample["events"].begin(),
                          nlohmann::json::object({{"t", 0.55}, {"type", "click"}, {"object", "CloseSkillBtn"}}));
  const std::string shots = TempFile("skill-shots.json", sample.dump());
  const Result r = RunGame("--headless --mode endless --seconds 20 --seed 7 --set jiesuo5=3 --script " + shots +
                           " --report json");
  ASSERT_EQ(r.code, 0);
  const auto report = nlohmann::json::parse(r.out);
  // More than ten shots show that the sample's drags reached the launcher and were not swallowed
  // by the skill panel.
  EXPECT_GT(report["session"]["shootCount"].get<int>(), 10);
  EXPECT_FALSE(report["log"]["loads"].empty());
  EXPECT_EQ(report["props"]["skills"]["panelOpen"], false);
  std::filesystem::remove(shots);
}

TEST(CommandLine, ScriptsPlaceCubesSetFieldsAndPauseTheApp) {
  // No event presses the pointer, so what happens on the board comes from the placed cubes. The
  // two 64s share x and lie 4.2 apart in z, the second turned by 45 degrees, and they meet and
  // merge; the 131072 stands well to the side, with no equal to merge with.
  const std::string script = TempFile("commands.json", R"({"events": [
    {"t": 0.0, "type": "set", "field": "coldtime", "value": 0.5},
    {"t": 0.2, "type": "place", "value": 64, "position": [-5, 2.04, -30]},
    {"t": 0.2, "type": "place", "value": 64, "position": [-5, 2.04, -34.2], "rotation": [-90, 45, 0]},
    {"t": 0.2, "type": "place", "value": 131072, "position": [6, 6, -40]},
    {"t": 2.0, "type": "pause"},
    {"t": 4.0, "type": "resume"}]})");
  const Result r = RunGame("--headless --mode endless --seconds 6 --seed 3 --script " + script + " --report json");
  ASSERT_EQ(r.code, 0) << r.out;
  const auto report = nlohmann::json::parse(r.out);
  EXPECT_EQ(report["session"]["coldtime"], 0.5);
  // The two placed 64s merged into a 128, in the log and on the board.
  bool merged = false;
  // One merge with the result 64 + 64 = 128 is enough; other entries in the log do not matter.
  for (const auto& m : report["log"]["merges"]) merged = merged || m["value"] == 128;
  EXPECT_TRUE(merged) << report["log"].dump();
  bool big = false;
  // Value and label must match on the same cube, which also shows that a six-digit number is
  // written out in full.
  for (const auto& c : report["cubes"]) big = big || (c["value"] == 131072 && c["label"] == "131072");
  EXPECT_TRUE(big);
  // Two seconds in the background: real time went on, the game did not.
  EXPECT_DOUBLE_EQ(report["realTime"].get<double>(), 6.0);
  // The pause runs from 2 s to 4 s, leaving 6 - 2 = 4 s of game time. One frame of slack covers
  // the frame in which the pause or the resume takes hold.
  EXPECT_NEAR(report["time"].get<double>(), 4.0, 1.0 / 64.0);
  // Frames are not counted while paused: 384 - 128 = 256.
  EXPECT_EQ(report["frames"], 6 * 64 - 2 * 64);
  EXPECT_EQ(report["applicationPaused"], false);
  // The time scale is back at 1 after the resume, so play goes on at normal speed.
  EXPECT_EQ(report["timeScale"], 1.0);
  std::filesystem::remove(script);
}

TEST(CommandLine, BadScriptEventsNameTheirLineAndField) {
  // An event that must be refused, and a fragment of the message that must name the reason.
  struct Case {
    const char* event;
    const char* message;
  };
  // The rows cover wrong values, missing fields, fields an event does not know, session fields
  // that are unknown, read-only or of another type, and fields that exclude each other. Each row
  // has a single fault, so the message does not depend on which check runs first.
  const Case cases[] = {
      {R"({"t": 1, "type": "place", "value": 0, "position": [0, 1, -30]})", R"(field "value" must be a whole number)"},
      {R"({"t": 1, "type": "place", "value": 8})", R"(field "position" is missing)"},
      {R"({"t": 1, "type": "place", "value": 8, "position": [0, 1]})", R"(field "position" must be [x, y, z])"},
      {R"({"t": 1, "type": "place", "value": 8, "position": [0, 1, -3], "size": 2})", R"(unknown field "size")"},
      {R"({"t": 1, "type": "set", "field": "nope", "value": 1})", R"(no session field "nope")"},
      {R"({"t": 1, "type": "set", "field": "pool", "value": 1})", R"("pool" can only be read)"},
      {R"({"t": 1, "type": "set", "field": "canShoot", "value": 1})", R"("canShoot" takes true or false)"},
      {R"({"t": 1, "type": "set", "field": "jumpRate", "value": 0.5})", R"("jumpRate" takes a whole number)"},
      {R"({"t": 1, "type": "set", "field": "coldtime"})", R"(field "value" is missing)"},
      {R"({"t": 1, "type": "pause", "for": 2})", R"(unknown field "for")"},
      {R"({"t": 1, "type": "ad"})", R"(field "index" is missing)"},
      {R"({"t": 1, "type": "ad", "index": 2.5})", R"(field "index" must be a whole number)"},
      {R"({"t": 1, "type": "ad", "kind": "video", "index": 2})", R"(field "kind" must be "rewarded" or "interstitial")"},
      {R"({"t": 1, "type": "ad", "kind": "interstitial", "index": 2})", R"(an interstitial has no "index")"},
  };
  for (const Case& c : cases) {
    const std::string script = TempFile("bad-event.json", std::string("{\"events\": [\n") +
                                                              R"(  {"t": 0.5, "type": "resume"},)" + "\n  " +
                                                              c.event + "\n]}");
    // The second argument makes r.out hold the error message as well; without it, a refused run
    // leaves r.out empty, as the bad input test checks.
    const Result r = RunGame("--headless --seconds 1 --script " + script, true);
    EXPECT_EQ(r.code, 2) << c.event;
    EXPECT_NE(r.out.find("line 3: event 2: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    std::filesystem::remove(script);
  }
}

// Ads from outside: a script asks as a feature would and presses the video's close button by name; the
// report lists every request with its outcome; a flag takes the local network down another path.
TEST(CommandLine, ScriptedAdsAndTheAdFlagsShowInTheReport) {
  // The times choose the outcomes. The first video is closed after 22 - 6 = 16 s and pays; the
  // second after 26 - 24 = 2 s, too soon for its reward. The interstitial comes at 27 s and has no
  // close event, so it is still up when the run ends at 29 s.
  const std::string script = TempFile("ads.json", R"({"events": [
    {"t": 6.0, "type": "ad", "index": 888},
    {"t": 22.0, "type": "click", "object": "AdCloseBtn"},
    {"t": 24.0, "type": "ad", "index": 4},
    {"t": 26.0, "type": "click", "object": "AdCloseBtn"},
    {"t": 27.0, "type": "ad", "kind": "interstitial"}]})");
  const Result r = RunGame("--headless --seconds 29 --script " + script + " --report json");
  ASSERT_EQ(r.code, 0) << r.out;
  // This has to be a copy: the parsed report is a temporary that is gone after this statement, and
  // a reference into it would dangle.
  const auto ads = nlohmann::json::parse(r.out)["ads"];
  ASSERT_EQ(ads["requests"].size(), 3u) << ads.dump();
  EXPECT_EQ(ads["requests"][0]["index"], 888);
  EXPECT_EQ(ads["requests"][0]["outcome"], "paid");
  EXPECT_EQ(ads["requests"][0]["reward"], "PropManager.AdBack888");
  EXPECT_EQ(ads["requests"][1]["outcome"], "closedEarly");
  EXPECT_EQ(ads["requests"][2]["kind"], "interstitial");
  EXPECT_EQ(ads["requests"][2]["outcome"], "shown");
  // It is the interstitial that is still showing, since both videos were closed before it.
  EXPECT_TRUE(ads["network"]["showing"].get<bool>());
  EXPECT_EQ(ads["network"]["kind"], "local");

  // The same script serves again, but 8 s reaches only its first event, the request at 6 s. With
  // no rewarded ad to give, that request ends as noAd.
  const Result none = RunGame("--headless --seconds 8 --ad-rewarded none --script " + script + " --report json");
  ASSERT_EQ(none.code, 0);
  const auto noAds = nlohmann::json::parse(none.out)["ads"];
  EXPECT_EQ(noAds["requests"][0]["outcome"], "noAd");
  EXPECT_TRUE(noAds["neterror"].get<bool>());
  EXPECT_TRUE(noAds["network"]["rewarded"]["noAdReady"].get<bool>());
  EXPECT_NE(RunGame("--headless --seconds 1 --ad-rewarded sometimes").code, 0);
  std::filesystem::remove(script);
}

// --until-over ends a run 1.5 s after the game's end has opened its results, or at --seconds.
TEST(CommandLine, UntilOverEndsTheRunWithTheGame) {
  // The game is marked over at 5 s while lockToSuccess holds the results back, and the lock is
  // lifted at 7 s. This tells the two moments apart: counted from the over flag, the run would end
  // at 6.5 s and not at 8.5 s.
  const std::string script = TempFile("over.json", R"({"events": [{"t": 5.0, "type": "set", "field": "overrrr", "value": true},
    {"t": 5.0, "type": "set", "field": "lockToSuccess", "value": true},
    {"t": 7.0, "type": "set", "field": "lockToSuccess", "value": false}]})");
  const Result r = RunGame("--headless --until-over --seconds 60 --script " + script + " --report json");
  ASSERT_EQ(r.code, 0);
  EXPECT_DOUBLE_EQ(nlohmann::json::parse(r.out)["realTime"].get<double>(), 8.5);  // results at 7 s, then 1.5 s
  // Nothing ends this game, so --seconds is what stops the run.
  const Result never = RunGame("--headless --until-over --seconds 4 --report json");
  ASSERT_EQ(never.code, 0);
  EXPECT_DOUBLE_EQ(nlohmann::json::parse(never.out)["realTime"].get<double>(), 4.0);
  // --until-over does not replace --seconds, since a game that goes on would leave the run without
  // an end. It cannot be joined with --demo either.
  EXPECT_EQ(RunGame("--headless --until-over").code, 2);
  EXPECT_EQ(RunGame("--headless --until-over --demo --seconds 5").code, 2);
  std::filesystem::remove(script);
}

// With a data folder, the app's pause, resume and quit land there as JSON lines; without one nothing is
// written and the report still lists them.
TEST(CommandLine, AnalyticsGoToTheDataFolder) {
  const std::string script = TempFile("pause.json", R"({"events": [{"t": 1.0, "type": "pause"}, {"t": 2.0, "type": "resume"}]})");
  // The process id keeps test processes running side by side out of each other's folder. Clearing
  // it first removes leftovers of an earlier process with the same id, so the file holds this
  // run's events alone.
  const auto dir = std::filesystem::temp_directory_path() / ("cubeshot-analytics-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const Result r = RunGame("--headless --seconds 3 --data-dir " + dir.string() + " --script " + script + " --report json");
  ASSERT_EQ(r.code, 0);
  EXPECT_EQ(nlohmann::json::parse(r.out)["analytics"]["to"], "file");
  std::vector<std::string> events;
  std::ifstream in(dir / "analytics.jsonl");
  // Each line is a JSON document of its own, so the file is parsed line by line; parsing it whole
  // would fail at the second line.
  for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line)["event"]);
  EXPECT_EQ(events, (std::vector<std::string>{"pause", "resume", "quit"}));
  const Result memory = RunGame("--headless --seconds 3 --script " + script + " --report json");
  const auto a = nlohmann::json::parse(memory.out)["analytics"];
  EXPECT_EQ(a["to"], "memory");
  // The report's list stops at resume, while the file written for the same script also has the
  // quit.
  EXPECT_EQ(a["sent"], nlohmann::json::array({"pause", "resume"}));
  std::filesystem::remove_all(dir);
  std::filesystem::remove(script);
}

TEST(CommandLine, TheFrameTimeFlagPlaysASlowDevice) {
  const Result r = RunGame("--headless --mode endless --seconds 3 --frame-time 0.05 --report json");
  ASSERT_EQ(r.code, 0);
  const auto report = nlohmann::json::parse(r.out);
  // 3 s in steps of 0.05 s make 60 frames, against 192 at the usual 1/64 s.
  EXPECT_EQ(report["frames"], 60);
  EXPECT_EQ(report["session"]["cellBoxPrefab"], "CellBox_Low");  // 20 frames a second
  // A step of zero would never bring the clock to --seconds, so it is refused.
  EXPECT_NE(RunGame("--headless --seconds 1 --frame-time 0").code, 0);
  EXPECT_EQ(RunGame("--seconds 1 --frame-time 0.05").code, 2);  // a window paces itself
}

// Five minutes of the auto player: it keeps playing (or reaches a real end), merging, with every cube in
// the lane; the demo starts at once and runs at its slow pace.
TEST(CommandLine, TheAutoPlayerPlaysFiveMinutesAndTheDemoItsSlowPace) {
  const Result r = RunGame("--headless --mode endless --autoplay --seconds 300 --seed 1 --report json");
  ASSERT_EQ(r.code, 0);
  const auto report = nlohmann::json::parse(r.out);
  const auto& session = report["session"];
  // Either the game came to its end, or the auto player is still switched on after five minutes; a
  // player that stopped by itself meets neither.
  EXPECT_TRUE(session["overrrr"].get<bool>() || session["autoShoot"].get<bool>());
  EXPECT_GE(session["shootCount"].get<int>(), 100);
  const auto& merges = report["log"]["merges"];
  EXPECT_GE(merges.size(), 50u);
  EXPECT_GE(session["currentMax"].get<int>(), 128);
  // The score rose with the merges: the largest cube made late in the game is worth more than early ones.
  EXPECT_GT(merges.back()["t"].get<double>(), 250.0);
  EXPECT_GT(report["scores"]["currentSource"].get<int>(), 1000);
  for (const auto& c : report["cubes"]) {
    // The lane's bounds: x within 10 of the middle, z between -46 and -2. A cube that was pushed
    // through a wall or left the ends shows up here.
    EXPECT_LT(std::abs(c["position"][0].get<double>()), 10.0);
    EXPECT_GT(c["position"][2].get<double>(), -46.0);
    EXPECT_LT(c["position"][2].get<double>(), -2.0);
  }
  // Every shot of the session was launched by the auto player, so the two counters must agree.
  EXPECT_EQ(report["autoAim"]["launches"], session["shootCount"]);

  const Result demo = RunGame("--headless --demo --seconds 30 --seed 1 --report json");
  ASSERT_EQ(demo.code, 0);
  const auto d = nlohmann::json::parse(demo.out);
  EXPECT_TRUE(d["session"]["aiplay"].get<bool>());
  EXPECT_EQ(d["session"]["shootCount"], 2);  // at once, then 20 x aIAimTime after the next load
  EXPECT_NE(RunGame("--headless --seconds 1 --demo --autoplay").code, 0);
}

TEST(CommandLine, ThePileFlagPlacesARestingPileThatStays) {
  // Three seconds without a shot give the physics time to shift the pile, so cubes placed too
  // close or off balance would move, touch and merge.
  const Result r = RunGame("--headless --seconds 3 --pile 60 --report json");
  ASSERT_EQ(r.code, 0) << r.out;
  const auto report = nlohmann::json::parse(r.out);
  // The waiting cube and the 60 of the pile: no two touching cubes share a value, so none merged.
  EXPECT_EQ(report["cubes"].size(), 61u);
  EXPECT_TRUE(report["log"]["merges"].empty());
  EXPECT_EQ(report["session"]["inGame"], true);
  EXPECT_NE(RunGame("--headless --seconds 1 --pile -1").code, 0);
}

// A game played to its end from outside: the report tells the end's state, which panels are open and what
// the results say, and the keys the end wrote.
TEST(CommandLine, TheReportShowsAGameOverAndItsResults) {
  // The two 64s make the only scoring merge, the tap at 1 s the only shot, and the 2 placed at z =
  // -16 is what crosses the line and ends the game. The figures expected in the results below
  // follow from these events.
  const std::string script = TempFile("over.json", R"({"events": [
    {"t": 0.2, "type": "place", "value": 64, "position": [-5, 2.04, -30]},
    {"t": 0.2, "type": "place", "value": 64, "position": [-5, 2.04, -34.2], "rotation": [-90, 45, 0]},
    {"t": 1.0, "type": "press", "x": 540, "y": 700}, {"t": 1.1, "type": "release", "x": 540, "y": 700},
    {"t": 3.5, "type": "place", "value": 2, "position": [6, 1.3, -16]}]})");
  // The crossing offers the revive; its card is still open at 6 s.
  Result r = RunGame("--headless --mode endless --seconds 6 --script " + script + " --report json");
  ASSERT_EQ(r.code, 0) << r.out;
  auto report = nlohmann::json::parse(r.out);
  EXPECT_EQ(report["gameOver"]["ov"], true);
  EXPECT_EQ(report["gameOver"]["life"], 0);
  EXPECT_EQ(report["gameOver"]["overrrr"], false);
  EXPECT_EQ(report["props"]["over"], true);
  EXPECT_EQ(report["props"]["cardShown"], true);
  // The card's routine is the only one still running at 6 s, which is why the game is over for the
  // props but overrrr is still false.
  EXPECT_EQ(report["props"]["running"], nlohmann::json::array({"FlyOutCardAlive"}));
  EXPECT_EQ(report["texts"]["btnText"], "复活");

  // Left alone, the card runs out and the results open.
  r = RunGame("--headless --mode endless --seconds 14 --script " + script + " --report json");
  ASSERT_EQ(r.code, 0) << r.out;
  report = nlohmann::json::parse(r.out);
  EXPECT_EQ(report["gameOver"]["overrrr"], true);
  EXPECT_EQ(report["gameOver"]["newBest"], true);
  EXPECT_EQ(report["ui"]["panels"]["gameOverPanel"], true);
  EXPECT_EQ(report["ui"]["panels"]["ingameUI"], false);
  EXPECT_EQ(report["ui"]["panels"]["pausePanel"], false);
  // 128 is the score of the single merge of 64 and 64, and the total in the keys below is the same
  // number.
  EXPECT_EQ(report["texts"]["gameOverSText"], "<color=#FFE900>128</color><color=black><size=45>分</size></color>");
  EXPECT_EQ(report["texts"]["gameOverShootCountText"],
            "共发射<color=#FF0000>1</color>次       用时<color=#FF0000>0</color>分<color=#FF0000>11</color>秒.");
  EXPECT_EQ(report["texts"]["lianxiaoJText"], "加成<color=#FF0000>0</color>分    连续合成率<color=#FF0000>0.0</color>%.");
  EXPECT_TRUE(report["texts"].contains("highSocText"));
  // The report lists only texts that are on show, so a text of the closed in-game panel must be
  // absent, not empty.
  EXPECT_FALSE(report["texts"].contains("currentSourceText")) << "the in-game HUD is hidden";
  // The first finished game brings this key to 1; the skill panel test starts it at 3 to stand for
  // later games.
  EXPECT_EQ(report["keys"]["jiesuo5"], 1);
  EXPECT_EQ(report["keys"]["playwjone"], 1);
  EXPECT_EQ(report["keys"]["totolsource"], 128);
  EXPECT_EQ(report["keys"]["iospj"], 1);
  std::filesystem::remove(script);
}

}  // namespace

#endif
