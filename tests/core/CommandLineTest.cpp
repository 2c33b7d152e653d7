// The cubeshot executable end to end: a scripted headless run and its JSON report, and clear failures on bad
// flags and files.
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
  std::string out;
};

Result RunGame(const std::string& args) {
  const std::string cmd = std::string(CUBESHOT_BIN) + " " + args + " 2>/dev/null";
  Result r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  std::size_t n = 0;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string TempFile(const std::string& name, const std::string& text) {
  const auto path = std::filesystem::temp_directory_path() / ("cubeshot-core-" + std::to_string(::getpid()) + "-" + name);
  std::ofstream(path) << text;
  return path.string();
}

TEST(CommandLine, ScriptedHeadlessRunReportsTheSession) {
  const std::string script = TempFile("shots.json", R"({"events": [
    {"t": 1.0, "type": "drag", "from": [540, 700], "to": [700, 700], "duration": 0.3},
    {"t": 4.0, "type": "drag", "from": [540, 700], "to": [380, 700], "duration": 0.3}]})");
  const Result r = RunGame("--headless --mode endless --seconds 6 --seed 4 --set gold=12 --script " + script + " --report json");
  ASSERT_EQ(r.code, 0) << r.out;
  const auto report = nlohmann::json::parse(r.out);
  EXPECT_EQ(report["mode"], "endless");
  EXPECT_EQ(report["frames"], 384);
  EXPECT_EQ(report["session"]["shootCount"], 2);
  EXPECT_EQ(report["keys"]["gold"], 12);
  ASSERT_GE(report["cubes"].size(), 2u);
  for (const auto& c : report["cubes"]) {
    EXPECT_EQ(c["label"], std::to_string(c["value"].get<int>()));
    EXPECT_EQ(c["onlyID"].get<std::string>().size(), 3u);
    EXPECT_EQ(c["position"].size(), 3u);
  }
  // Same seed, same script: the same game.
  const Result again = RunGame("--headless --mode endless --seconds 6 --seed 4 --set gold=12 --script " + script + " --report json");
  EXPECT_EQ(again.out, r.out);
  std::filesystem::remove(script);
}

TEST(CommandLine, BadInputFailsWithAMessageAndNoRun) {
  const std::string badScript = TempFile("bad.json", R"({"events": [{"t": 1, "type": "prss"}]})");
  const std::string badScene = TempFile("scene.json", R"({"session": {"coldtime": "soon"}})");
  const char* cases[] = {"--headless", "--headless --seconds 1 --mode water", "--headless --seconds 1 --set nokey",
                         "--headless --seconds 1 --scene-set session.jumpRate=500", "--bogus",
                         "--headless --seconds 1 --script /nonexistent/shots.json"};
  for (const char* args : cases) {
    const Result r = RunGame(std::string(args) + " --report json");
    EXPECT_NE(r.code, 0) << args;
    EXPECT_TRUE(r.out.empty()) << args;
  }
  EXPECT_EQ(RunGame("--headless --seconds 1 --script " + badScript).code, 2);
  EXPECT_EQ(RunGame("--headless --seconds 1 --scene " + badScene).code, 2);
  std::filesystem::remove(badScript);
  std::filesystem::remove(badScene);
}

}  // namespace

#endif
