// Whole online matches over loopback: the battle service and two headless bots as child processes, their
// reports checked against each other; and how a game finds a service (or serves one itself).
#include "MatchReports.h"
#include "tests/support/FreePort.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace game::test {
namespace {

namespace fs = std::filesystem;
using Env = std::vector<std::pair<std::string, std::string>>;

class Folder {
 public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "cubeshot-match-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

// A child process, its output appended to `log`; stopped when it goes out of scope.
class Child {
 public:
  Child(const std::vector<std::string>& args, const fs::path& log, const Env& env = {}) {
    pid_ = fork();
    if (pid_ != 0) return;
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    if (FILE* out = std::fopen(log.c_str(), "a")) {
      dup2(fileno(out), 1);
      dup2(fileno(out), 2);
    }
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  ~Child() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // The exit code, or -1 when it had not ended within `seconds` (it is then killed).
  int Wait(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
};

std::string Key() {
  std::random_device device;
  std::string key;
  for (int i = 0; i < 40; ++i) key += "0123456789abcdef"[device() % 16];
  return key;
}

nlohmann::json Load(const fs::path& path) {
  std::ifstream in(path);
  nlohmann::json j;
  if (in) in >> j;
  return j;
}

std::string Tail(const fs::path& log) {
  std::ifstream in(log);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return all.size() > 3000 ? all.substr(all.size() - 3000) : all;
}

std::string Joined(const std::vector<std::string>& faults) {
  std::string out;
  for (const std::string& f : faults) out += "  " + f + "\n";
  return out;
}

// A standalone service on a free loopback port that knows one game, and the environment the games are
// given to sign in as that game.
struct Service {
  std::string gameId = "tst-m4tchrun";
  std::string key = Key();
  int port = FreePort();
  std::string address = "127.0.0.1:" + std::to_string(port);
  Env gameEnv{{"CUBESHOT_BATTLE_GAME", gameId + ":" + key}};
};

std::vector<std::string> Bot(const std::string& mode, const std::string& address, int seed, const fs::path& report,
                             std::vector<std::string> extra) {
  std::vector<std::string> args{CUBESHOT_BIN, "--headless",    "--mode",          mode,  "--bot",
                                "--seconds",  "150",           "--seed",          std::to_string(seed),
                                "--battle",   address,         "--report-file",   report.string(),
                                "--log-level", "info"};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

void PrintFigures(const char* what, const MatchFigures& f) {
  std::cout << what << ": send-to-apply p50 " << f.p50Ms << " ms, p99 " << f.p99Ms << " ms, max " << f.maxMs << " ms ("
            << f.latencies << " texts); splits sent " << f.splitsA << " / " << f.splitsB << "; hand-overs "
            << f.handOvers << "\n";
}

// What a report says of a match that found no end: its phase, result, flags and turns.
std::string Summary(const fs::path& report) {
  const nlohmann::json r = Load(report);
  if (r.is_null() || !r.contains("match")) return "(no report)";
  const nlohmann::json& m = r["match"];
  return "phase " + m.value("phase", std::string()) + ", result " + m["result"].dump() + ", flags " +
         m["flags"].dump() + ", hand-overs " + std::to_string(m.contains("handOvers") ? m["handOvers"].size() : 0);
}

// A standalone service, bot A and 0.3 s later bot B (seeds `seed` and `seed` + 1), both with `extra` and
// `seconds` to play; the two reports once both have exited 0.
void PlayMatch(const std::string& mode, int seed, const std::vector<std::string>& extra, int seconds,
               nlohmann::json& ra, nlohmann::json& rb) {
  Folder dir;
  Service service;
  Child server({CUBESHOT_BATTLE_BIN, "--address", "127.0.0.1", "--port", std::to_string(service.port), "--log-level",
                "warn"},
               dir / "server.log", {{"CUBESHOT_BATTLE_GAMES", service.gameId + ":" + service.key}});
  const auto bot = [&](int botSeed, const char* report) {
    std::vector<std::string> args = Bot(mode, service.address, botSeed, dir / report, extra);
    *(std::find(args.begin(), args.end(), "--seconds") + 1) = std::to_string(seconds);
    return args;
  };
  Child botA(bot(seed, "a.json"), dir / "a.log", service.gameEnv);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Child botB(bot(seed + 1, "b.json"), dir / "b.log", service.gameEnv);
  ASSERT_EQ(botA.Wait(seconds + 10), 0) << Summary(dir / "a.json") << "\n" << Tail(dir / "a.log");
  ASSERT_EQ(botB.Wait(30), 0) << Summary(dir / "b.json") << "\n" << Tail(dir / "b.log");
  ra = Load(dir / "a.json");
  rb = Load(dir / "b.json");
  ASSERT_FALSE(ra.is_null() || rb.is_null());
}

TEST(MatchRun, TwoSceneMatchWithMirroringOverLoopback) {
  // A pile on each board makes it more than one pack from the first frame on.
  const std::vector<std::string> match{"--scene-set", "session.sync=true", "--scene-set", "session.matchTime=30",
                                       "--scene-set", "session.aIAimTime=0.4", "--pile", "18"};
  nlohmann::json ra, rb;
  ASSERT_NO_FATAL_FAILURE(PlayMatch("match", 21, match, 150, ra, rb));
  EXPECT_FALSE(ra["match"]["service"]["embedded"].get<bool>()) << "the standalone service was there";
  const std::vector<std::string> faults = CheckScoreMatch(ra, rb, true);
  EXPECT_TRUE(faults.empty()) << Joined(faults);
  PrintFigures("two-scene match, loopback", FiguresOf(ra, rb));
}

TEST(MatchRun, TurnMatchOverLoopback) {
  const std::vector<std::string> match{"--scene-set", "session.levelAimBox=64", "--scene-set", "session.aIAimTime=0.4",
                                       "--scene-set", "session.turnTime=8"};
  nlohmann::json ra, rb;
  ASSERT_NO_FATAL_FAILURE(PlayMatch("same", 31, match, 280, ra, rb));
  const std::vector<std::string> faults = CheckTurnMatch(ra, rb);
  EXPECT_TRUE(faults.empty()) << Joined(faults);
  const MatchFigures f = FiguresOf(ra, rb);
  EXPECT_GE(f.handOvers, 1);
  PrintFigures("turn match, loopback", f);
}

// Nothing answers at the address: the first game serves there itself, a second game finds that server and
// the two play; a game told not to serve shows the failure text and finds no opponent.
TEST(MatchRun, AGameServesItselfWhereNothingAnswersAndTheNextFindsIt) {
  Folder dir;
  const std::string address = "127.0.0.1:" + std::to_string(FreePort());
  const std::vector<std::string> quick{"--scene-set", "session.matchTime=3"};
  Child first(Bot("match", address, 41, dir / "a.json", quick), dir / "a.log");
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  Child second(Bot("match", address, 42, dir / "b.json", quick), dir / "b.log");
  EXPECT_EQ(second.Wait(60), 0) << Tail(dir / "b.log");
  EXPECT_EQ(first.Wait(30), 0) << Tail(dir / "a.log");
  const nlohmann::json ra = Load(dir / "a.json"), rb = Load(dir / "b.json");
  ASSERT_FALSE(ra.is_null() || rb.is_null());
  EXPECT_TRUE(ra["match"]["service"]["embedded"].get<bool>());
  EXPECT_FALSE(rb["match"]["service"]["embedded"].get<bool>()) << "the second game started a server of its own";
  EXPECT_EQ(rb["match"]["service"]["address"], address);
}

TEST(MatchRun, TwoGamesStartedTogetherShareOneEmbeddedServer) {
  Folder dir;
  const std::string address = "127.0.0.1:" + std::to_string(FreePort());
  const std::vector<std::string> quick{"--scene-set", "session.matchTime=3"};
  Child first(Bot("match", address, 51, dir / "a.json", quick), dir / "a.log");
  Child second(Bot("match", address, 52, dir / "b.json", quick), dir / "b.log");
  EXPECT_EQ(first.Wait(60), 0) << Tail(dir / "a.log");
  EXPECT_EQ(second.Wait(30), 0) << Tail(dir / "b.log");
  const nlohmann::json ra = Load(dir / "a.json"), rb = Load(dir / "b.json");
  ASSERT_FALSE(ra.is_null() || rb.is_null());
  const int serving = (ra["match"]["service"]["embedded"].get<bool>() ? 1 : 0) +
                      (rb["match"]["service"]["embedded"].get<bool>() ? 1 : 0);
  EXPECT_EQ(serving, 1) << "exactly one of the two serves";
  const std::string oa = ra["match"]["result"]["outcome"], ob = rb["match"]["result"]["outcome"];
  EXPECT_TRUE((oa == "win" && ob == "loss") || (oa == "loss" && ob == "win") || (oa == "draw" && ob == "draw"))
      << oa << " / " << ob;
}

// A match played by hand (no bot) with --until-over ends its run once the result has been on screen, as an
// endless game's does, well before --seconds.
TEST(MatchRun, AHandPlayedMatchEndsItsRunAtTheResult) {
  Folder dir;
  const std::string address = "127.0.0.1:" + std::to_string(FreePort());
  const std::vector<std::string> quick{"--scene-set", "session.matchTime=3"};
  Child bot(Bot("match", address, 71, dir / "a.json", quick), dir / "a.log");
  std::vector<std::string> hand = Bot("match", address, 72, dir / "b.json", quick);
  hand.erase(std::find(hand.begin(), hand.end(), "--bot"));
  *(std::find(hand.begin(), hand.end(), "--seconds") + 1) = "300";
  hand.push_back("--until-over");
  Child player(hand, dir / "b.log");
  EXPECT_EQ(player.Wait(60), 0) << "the run went on past its result\n" << Tail(dir / "b.log");
  EXPECT_EQ(bot.Wait(30), 0) << Tail(dir / "a.log");
  const nlohmann::json r = Load(dir / "b.json");
  ASSERT_FALSE(r.is_null());
  EXPECT_NE(r["match"]["result"]["outcome"], "none");
}

TEST(MatchRun, WithTheEmbeddedServerOffNothingAnsweringIsAFailureText) {
  Folder dir;
  const std::string address = "127.0.0.1:" + std::to_string(FreePort());
  std::vector<std::string> args = Bot("match", address, 61, dir / "a.json", {"--scene-set", "battle.embeddedServer=false"});
  args[6] = "4";  // --seconds
  Child alone(args, dir / "a.log");
  EXPECT_EQ(alone.Wait(30), 3) << Tail(dir / "a.log");
  const nlohmann::json r = Load(dir / "a.json");
  ASSERT_FALSE(r.is_null());
  EXPECT_EQ(r["texts"]["matchText"], "网络状况差,初始化失败!");
  EXPECT_EQ(r["match"]["phase"], "failed");
  EXPECT_FALSE(r["match"]["service"]["serving"].get<bool>());
}

}  // namespace
}  // namespace game::test
