// The store survives the game being killed mid-session: the real cubeshot executable plays headless on a
// data folder while this test watches the store from a second connection; then it is killed with SIGKILL.
// Reopened, the store holds at least every score and counter that was seen committed, no key has an odd
// type or an impossible value, SQLite finds the file intact, and nothing was moved aside as corrupt.
#include "engine/store/SettingsStore.h"
#include "game/meta/Keys.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace game::test {
namespace {

namespace fs = std::filesystem;

// Shots every 0.8 s for `seconds`, aimed across the lane, as a player would shoot.
void WriteScript(const fs::path& file, double seconds) {
  const int aims[] = {0, -250, 200, -120, 320, -330, 90, 0, -60, 150, -200, 260};
  std::ofstream out(file);
  out << "{\"events\": [";
  int i = 0;
  for (double t = 1.0; t < seconds; t += 0.8, ++i) {
    if (i) out << ",";
    out << "{\"t\": " << t << ", \"type\": \"drag\", \"from\": [540, 700], \"to\": [" << 540 + aims[i % 12]
        << ", 700], \"duration\": 0.3}";
  }
  out << "]}\n";
}

std::string IntegrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "cannot open";
  }
  std::string result;
  sqlite3_exec(
      db, "PRAGMA integrity_check",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) += values[0] ? values[0] : "";
        return 0;
      },
      &result, nullptr);
  sqlite3_close(db);
  return result;
}

// One stored integer read through a read-only connection of its own, 0 while the key or the file is not
// there yet. The watcher must not open the store through SettingsStore: a store that is being created by
// the game at that moment is not yet a settings store, and opening it as one would set it aside.
int PeekInt(const fs::path& file, const char* key) {
  sqlite3* db = nullptr;
  int value = 0;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 200);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return value;
}

TEST(KilledGame, TheStoreKeepsEveryCommittedScoreAndCounter) {
  const fs::path dir = fs::temp_directory_path() / ("cubeshot-kill-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path script = dir / "shots.json";
  WriteScript(script, 900.0);
  const fs::path storeFile = eng::SettingsStore::FileIn(dir / "data");

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::string dataDir = (dir / "data").string();
    const std::string scriptPath = script.string();
    ::execl(CUBESHOT_EXE, CUBESHOT_EXE, "--headless", "--mode", "endless", "--seconds", "900", "--seed", "5",
            "--data-dir", dataDir.c_str(), "--script", scriptPath.c_str(), "--log-level", "off",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }

  // Watch the store from a second connection until scores and the minute counter have moved a few times.
  int seenScore = 0, seenBest = 0, seenMinutes = 0, scoreChanges = 0;
  bool exitedEarly = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) {
      exitedEarly = true;
      break;
    }
    if (fs::exists(storeFile)) {
      const int score = PeekInt(storeFile, "currentsource");
      if (score != seenScore) ++scoreChanges;
      seenScore = std::max(seenScore, score);
      seenBest = std::max(seenBest, PeekInt(storeFile, "bestsource"));
      seenMinutes = std::max(seenMinutes, PeekInt(storeFile, "totolTime"));
      if (scoreChanges >= 4 && seenMinutes >= 1) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_FALSE(exitedEarly) << "the game ended before it was killed";
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ASSERT_GE(scoreChanges, 4) << "no merges were scored in time";
  ASSERT_GE(seenMinutes, 1);

  EXPECT_EQ(IntegrityCheck(storeFile), "ok");
  {
    auto store = eng::SettingsStore::OpenFile(storeFile);
    ASSERT_TRUE(store->persistent());
    EXPECT_GE(store->GetInt("currentsource"), seenScore);
    EXPECT_GE(store->GetInt("bestsource"), seenBest);
    EXPECT_GE(store->GetInt("bestsource"), store->GetInt("currentsource"));
    EXPECT_GE(store->GetInt("totolTime"), seenMinutes);
    EXPECT_LE(store->GetInt("totolTime"), 30);
    // The first-run values are still there, and every key is one of the table's with its type.
    EXPECT_EQ(store->GetInt("gold"), 100);
    EXPECT_EQ(store->GetInt("music"), 1);
    EXPECT_EQ(store->GetInt("unlockMap0"), 1);
    EXPECT_EQ(store->GetInt("adBuildMap6"), 0);
    for (const auto& e : store->Snapshot()) {
      const KeyInfo* k = FindKey(e.key);
      ASSERT_NE(k, nullptr) << e.key;
      EXPECT_EQ(k->isString, !e.isInt) << e.key;
    }
  }
  for (const auto& entry : fs::directory_iterator(dir / "data")) {
    EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace game::test
