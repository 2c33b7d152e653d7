// The server's settings file: what it accepts, and a clear error for everything it does not.
#include "battle/server/ServerSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>

namespace battle {
namespace {

// Forty hex digits, the form of key Validate accepts: each test that expects an empty problem
// gives its games this value.
const std::string kKey = "0123456789abcdef0123456789abcdef01234567";

class SettingsFile : public ::testing::Test {
 protected:
  // The process id in the name keeps test processes running side by side out of each other's
  // folder. Tests within one process share the path, so TearDown has to clear it between them.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("battle-settings-" + std::to_string(::getpid()));
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    auto p = dir / name;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a caller reads it. An existing file of the same name is replaced.
    std::ofstream(p) << text;
    return p;
  }
};

TEST_F(SettingsFile, ReadsKeysAndTheThreeSourcesOfSecrets) {
  // The settings name this file without a folder, so it has to be found beside s.json, and the
  // newline must not end up in the key compared below.
  Write("game.key", kKey + "\n");
  ::setenv("BATTLE_TEST_KEY", kKey.c_str(), 1);
  auto file = Write("s.json", R"({"port": 0, "frame_rate": 20, "threads": 3, "room_types": ["Battle"],
    "games": [{"game_id": "abc-11111111", "secret_key_file": "game.key"},
              {"game_id": "abc-22222222", "secret_key_env": "BATTLE_TEST_KEY"},
              {"game_id": "abc-33333333", "secret_key": ")" + kKey + R"("}]})");
  ServerSettings s = ServerSettings::FromFile(file);
  EXPECT_EQ(s.frameRate, 20);
  EXPECT_EQ(s.ThreadCount(), 3);
  // 20 * 20 = 400. Only the frame rate comes from the JSON; the 15 and the 5 are not set there, so
  // changing them on the server side means changing this line.
  EXPECT_EQ(s.HistoryFrames(), 20 * (15 + 5));
  // Stops here on a wrong count, since the loop below would pass on an empty list without checking
  // a key.
  ASSERT_EQ(s.games.size(), 3u);
  for (const auto& g : s.games) EXPECT_EQ(g.secretKey, kKey);
  EXPECT_EQ(s.Validate(), "");
}

TEST_F(SettingsFile, ClusterSettingsAndThePasswordSources) {
  Write("redis.pass", "s3cret-pass\n");
  auto file = Write("c.json", R"({"redis": "10.0.0.10:6379", "redis_password_file": "redis.pass",
    "public_address": "10.0.0.11:7450", "node_id": "a", "heartbeat_seconds": 1,
    "games": [{"game_id": "abc-11111111", "secret_key": ")" + kKey + R"("}]})");
  ServerSettings s = ServerSettings::FromFile(file);
  EXPECT_EQ(s.redis, "10.0.0.10:6379");
  EXPECT_EQ(s.redisPassword, "s3cret-pass");
  EXPECT_EQ(s.publicAddress, "10.0.0.11:7450");
  EXPECT_EQ(s.nodeId, "a");
  EXPECT_EQ(s.heartbeatSeconds, 1);
  EXPECT_EQ(s.Validate(), "");

  ::setenv("CUBESHOT_BATTLE_REDIS_PASSWORD", "from-env", 1);
  s.AddRedisPasswordFromEnvironment();  // a password already given wins
  EXPECT_EQ(s.redisPassword, "s3cret-pass");
  ServerSettings e;
  e.AddRedisPasswordFromEnvironment();
  ::unsetenv("CUBESHOT_BATTLE_REDIS_PASSWORD");
  EXPECT_EQ(e.redisPassword, "from-env");

  struct Case {
    const char* what;
    std::function<void(ServerSettings&)> change;
    const char* says;
  };
  const Case cases[] = {
      {"redis without a port", [](ServerSettings& c) { c.redis = "redis.local"; }, "redis must read host:port"},
      {"public address without a port", [](ServerSettings& c) { c.publicAddress = "10.0.0.11"; }, "public_address"},
      {"node id with a bar", [](ServerSettings& c) { c.nodeId = "a|b"; }, "node_id"},
  };
  for (const auto& c : cases) {
    // Each case starts from a copy of settings that just passed Validate, so the one changed field
    // is all it can complain about.
    ServerSettings t = s;
    c.change(t);
    std::string problem = t.Validate();
    EXPECT_NE(problem.find(c.says), std::string::npos) << c.what << ": " << problem;
    EXPECT_EQ(problem.find("s3cret"), std::string::npos) << "the password must never be shown";
  }
}

TEST_F(SettingsFile, EveryProblemIsNamed) {
  struct Case {
    const char* text;
    const char* says;
  };
  for (const Case& c : std::vector<Case>{
           {"{not json", "not valid JSON"},
           {"[1]", "JSON object"},
           {R"({"prot": 1})", "unknown key \"prot\""},
           {R"({"port": "7450"})", "\"port\" must be an integer"},
           {R"({"port": 70000})", "\"port\" must be from 0 to 65535"},
           {R"({"games": [{"game_id": "abc-11111111"}]})", "exactly one of"},
           {R"({"games": [{"game_id": "abc-11111111", "secret_key_env": "BATTLE_TEST_UNSET"}]})", "is not set"},
           {R"({"games": [{"game_id": "abc-11111111", "secret_key_file": "missing.key"}]})", "cannot read"},
           {R"({"games": [{"game_id": "abc-11111111", "secret": "x"}]})", "unknown key \"secret\""},
       }) {
    ::unsetenv("BATTLE_TEST_UNSET");
    auto file = Write("bad.json", c.text);
    try {
      ServerSettings::FromFile(file);
      // Reached only when FromFile did not throw. The failure is recorded without ending the test,
      // so the remaining texts are still tried; an exception of another type would leave the loop
      // and fail the test.
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const SettingsError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(ServerSettings::FromFile(dir / "absent.json"), SettingsError);
}

TEST(BattleSettings, ValidateNamesTheGameButNeverTheKey) {
  ServerSettings s;
  EXPECT_NE(s.Validate().find("no game"), std::string::npos);
  s.games = {{"abc-11111111", "not-a-key-but-secret"}};
  std::string problem = s.Validate();
  EXPECT_NE(problem.find("abc-11111111"), std::string::npos);
  EXPECT_EQ(problem.find("not-a-key-but-secret"), std::string::npos);
  // Both keys are well formed, so the repeated id is the only fault left to report.
  s.games = {{"abc-11111111", kKey}, {"abc-11111111", kKey}};
  EXPECT_NE(s.Validate().find("twice"), std::string::npos);

  ::setenv("CUBESHOT_BATTLE_GAMES", ("abc-11111111:" + kKey + ",abc-22222222:" + kKey).c_str(), 1);
  ServerSettings e;
  e.AddGamesFromEnvironment();
  ::unsetenv("CUBESHOT_BATTLE_GAMES");
  // An entry reads id:key and a comma parts the entries. The count must hold before games[1] is
  // touched.
  ASSERT_EQ(e.games.size(), 2u);
  EXPECT_EQ(e.games[1].gameId, "abc-22222222");
  // Two games may share one key; only the ids have to differ.
  EXPECT_EQ(e.Validate(), "");
}

}  // namespace
}  // namespace battle
