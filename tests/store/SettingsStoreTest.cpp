// The settings store's contract: the five operations, values surviving a reopen and a killed writer,
// and bad files that are moved aside instead of stopping the game.
#include "engine/store/SettingsStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include <sys/ioctl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>

#include "tests/store/TempDir.h"

namespace {

using eng::SettingsStore;

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Files next to `store` whose name starts with "<store name>.corrupt-" (the moved-aside copies).
std::vector<std::filesystem::path> MovedAside(const std::filesystem::path& store) {
  std::vector<std::filesystem::path> found;
  const std::string prefix = store.filename().string() + ".corrupt-";
  for (const auto& entry : std::filesystem::directory_iterator(store.parent_path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos)
      found.push_back(entry.path());
  }
  return found;
}

// The same checks for a memory store and a file store.
class StoreKinds : public ::testing::TestWithParam<bool> {
 protected:
  std::unique_ptr<SettingsStore> Open() {
    return GetParam() ? SettingsStore::OpenFile(dir_ / "settings.sqlite") : SettingsStore::OpenMemory();
  }
  TempDir dir_;
};

TEST_P(StoreKinds, AbsentKeysReadZeroAndEmpty) {
  auto store = Open();
  EXPECT_EQ(store->persistent(), GetParam());
  EXPECT_FALSE(store->HasKey("gold"));
  EXPECT_EQ(store->GetInt("gold"), 0);
  EXPECT_EQ(store->GetString("nickname"), "");
}

TEST_P(StoreKinds, ValuesRoundTripAndOverwrite) {
  auto store = Open();
  store->SetInt("gold", 100);
  store->SetInt("gold", 350);
  store->SetInt("min", INT32_MIN);
  store->SetInt("max", INT32_MAX);
  store->SetInt("zero", 0);
  store->SetString("nickname", "玩家123");
  store->SetString("loginTimeSpan", "nt");
  store->SetString("loginTimeSpan", "2026-12-22");
  store->SetString("empty", "");
  store->SetString("nul", std::string_view("a\0b", 3));

  EXPECT_EQ(store->GetInt("gold"), 350);
  EXPECT_EQ(store->GetInt("min"), INT32_MIN);
  EXPECT_EQ(store->GetInt("max"), INT32_MAX);
  EXPECT_TRUE(store->HasKey("zero"));
  EXPECT_EQ(store->GetString("nickname"), "玩家123");
  EXPECT_EQ(store->GetString("loginTimeSpan"), "2026-12-22");
  EXPECT_TRUE(store->HasKey("empty"));
  EXPECT_EQ(store->GetString("empty"), "");
  EXPECT_EQ(store->GetString("nul"), std::string("a\0b", 3));
}

// Keys are data, never SQL: quotes, SQL fragments, an empty key, a key with a NUL and lookalike keys all
// stay separate keys.
TEST_P(StoreKinds, AnyKeyTextIsJustAKey) {
  auto store = Open();
  const std::vector<std::string> keys = {"",          "'",        "\"",         "a' OR '1'='1",
                                         "x'); DROP TABLE settings; --", "buildMap3", "buildMap03",
                                         "BuildMap3", std::string("k\0z", 3), "k", "%", "_"};
  for (std::size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i) + 1);
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store->GetInt(keys[i]), static_cast<int>(i) + 1) << i;
  EXPECT_EQ(store->Snapshot().size(), keys.size());
}

// A key holds one value of one type; a read of the other type sees nothing of that type.
TEST_P(StoreKinds, ReadingTheOtherTypeGivesTheAbsentValue) {
  auto store = Open();
  store->SetString("s", "42");
  store->SetInt("i", 42);
  EXPECT_EQ(store->GetInt("s"), 0);
  EXPECT_EQ(store->GetString("i"), "");
  EXPECT_TRUE(store->HasKey("s"));
  EXPECT_TRUE(store->HasKey("i"));

  store->SetInt("s", 7);  // a set replaces the type too
  store->SetString("i", "seven");
  EXPECT_EQ(store->GetInt("s"), 7);
  EXPECT_EQ(store->GetString("s"), "");
  EXPECT_EQ(store->GetString("i"), "seven");
  EXPECT_EQ(store->GetInt("i"), 0);
}

TEST_P(StoreKinds, SnapshotListsEveryKeyInOrder) {
  auto store = Open();
  store->SetInt("b", 2);
  store->SetString("a", "one");
  auto entries = store->Snapshot();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].key, "a");
  EXPECT_FALSE(entries[0].isInt);
  EXPECT_EQ(entries[0].stringValue, "one");
  EXPECT_EQ(entries[1].key, "b");
  EXPECT_TRUE(entries[1].isInt);
  EXPECT_EQ(entries[1].intValue, 2);
}

INSTANTIATE_TEST_SUITE_P(Store, StoreKinds, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "File" : "Memory"; });

TEST(SettingsStoreFile, ValuesSurviveAReopenAndUseWal) {
  TempDir dir;
  const auto path = SettingsStore::FileIn(dir / "data");  // the folder is created on open
  {
    auto store = SettingsStore::OpenFile(path);
    ASSERT_TRUE(store->persistent());
    EXPECT_EQ(store->filePath(), path);
    store->SetInt("mlevel", 12);
    store->SetString("nickname", "玩家500");
    EXPECT_TRUE(std::filesystem::exists(path.string() + "-wal"));
  }
  auto store = SettingsStore::OpenFile(path);
  EXPECT_EQ(store->GetInt("mlevel"), 12);
  EXPECT_EQ(store->GetString("nickname"), "玩家500");
  EXPECT_TRUE(MovedAside(path).empty());
}

// Checkpoints run off the main thread; they must still run, or the log would grow by a page per set.
TEST(SettingsStoreFile, LogStaysBoundedOverManySets) {
  TempDir dir;
  const auto path = dir / "settings.sqlite";
  auto store = SettingsStore::OpenFile(path);
  for (int i = 0; i < 20000; ++i) store->SetInt("currentsource", i);  // back to back: the worst case
  // Unchecked it reaches about 80 MB; the inline limit keeps it near 16 MB, more on a loaded machine.
  EXPECT_LT(std::filesystem::file_size(path.string() + "-wal"), 40u << 20);
  EXPECT_EQ(store->GetInt("currentsource"), 19999);
}

// Two game windows on one data folder share one file and see each other's sets at once.
TEST(SettingsStoreFile, TwoStoresOnOneFileSeeEachOther) {
  TempDir dir;
  auto first = SettingsStore::OpenFile(dir / "settings.sqlite");
  auto second = SettingsStore::OpenFile(dir / "settings.sqlite");
  first->SetInt("gold", 500);
  EXPECT_EQ(second->GetInt("gold"), 500);
  second->SetInt("gold", 600);
  EXPECT_EQ(first->GetInt("gold"), 600);
}

// A writer killed with SIGKILL in the middle of thousands of sets: every set that had returned (and was
// reported through the pipe) is in the store when it is opened again.
TEST(SettingsStoreFile, KilledWriterKeepsEverySetThatReturned) {
  TempDir dir;
  const auto path = dir / "settings.sqlite";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    auto store = SettingsStore::OpenFile(path);
    for (std::int32_t i = 0; i < 1000000; ++i) {
      store->SetInt("n" + std::to_string(i), i);
      store->SetInt("last", i);
      store->SetString("s" + std::to_string(i % 100), std::to_string(i));
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
    }
    _exit(0);
  }
  close(fds[1]);
  std::int32_t reported = -1;
  std::int32_t value = 0;
  while (read(fds[0], &value, sizeof value) == sizeof value) {
    reported = value;
    if (reported >= 3000) break;
  }
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  while (read(fds[0], &value, sizeof value) == sizeof value) reported = value;  // written before the kill
  close(fds[0]);
  ASSERT_GE(reported, 3000);

  auto store = SettingsStore::OpenFile(path);
  ASSERT_TRUE(store->persistent());
  EXPECT_TRUE(MovedAside(path).empty());
  EXPECT_GE(store->GetInt("last"), reported);
  int missing = 0;
  for (std::int32_t i = 0; i <= reported; ++i) {
    if (store->GetInt("n" + std::to_string(i)) != i) ++missing;
  }
  EXPECT_EQ(missing, 0);
  for (std::int32_t i = reported - 99; i <= reported; ++i) {
    EXPECT_GE(std::stoi(store->GetString("s" + std::to_string(i % 100))), i);
  }
}

struct BadFile {
  const char* name;
  void (*make)(const std::filesystem::path& path);
};

class SettingsStoreBadFile : public ::testing::TestWithParam<BadFile> {};

// Each bad file is moved aside intact, a fresh store starts in its place, and that store persists.
TEST_P(SettingsStoreBadFile, IsMovedAsideAndAFreshStoreWorks) {
  TempDir dir;
  const auto path = dir / "settings.sqlite";
  GetParam().make(path);
  const bool wasFile = std::filesystem::is_regular_file(path);
  const std::string before = wasFile ? ReadAll(path) : "";
  {
    auto store = SettingsStore::OpenFile(path);
    ASSERT_TRUE(store->persistent());
    EXPECT_FALSE(store->HasKey("gold"));
    store->SetInt("gold", 100);
  }
  auto aside = MovedAside(path);
  ASSERT_EQ(aside.size(), 1u);
  if (wasFile) {
    EXPECT_TRUE(ReadAll(aside[0]) == before) << "the moved file must keep its bytes";
  }
  auto store = SettingsStore::OpenFile(path);
  EXPECT_EQ(store->GetInt("gold"), 100);
  EXPECT_EQ(MovedAside(path).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Store, SettingsStoreBadFile,
    ::testing::Values(
        BadFile{"GarbageBytes",
                [](const std::filesystem::path& p) {
                  std::string bytes(8192, '\0');
                  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919) % 251);
                  WriteAll(p, bytes);
                }},
        BadFile{"TextFile", [](const std::filesystem::path& p) { WriteAll(p, "gold=100\nmlevel=3\n"); }},
        // A real store whose pages after the header were overwritten.
        BadFile{"DamagedPages",
                [](const std::filesystem::path& p) {
                  {
                    auto store = SettingsStore::OpenFile(p);
                    for (int i = 0; i < 2000; ++i) store->SetString("key" + std::to_string(i), std::string(40, 'v'));
                  }
                  std::string bytes = ReadAll(p);
                  ASSERT_GT(bytes.size(), 16384u);
                  for (std::size_t i = 4096; i < bytes.size(); i += 3) bytes[i] = static_cast<char>(0xA5);
                  WriteAll(p, bytes);
                }},
        // Another program's SQLite database that happens to have a "settings" table.
        BadFile{"ForeignDatabase",
                [](const std::filesystem::path& p) {
                  sqlite3* db = nullptr;
                  ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
                  EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE settings (id INTEGER, data BLOB)", nullptr, nullptr,
                                         nullptr),
                            SQLITE_OK);
                  sqlite3_close(db);
                }},
        BadFile{"DirectoryInTheWay",
                [](const std::filesystem::path& p) { std::filesystem::create_directories(p / "inside"); }}),
    [](const auto& p) { return std::string(p.param.name); });

// A corrupt file's write-ahead log must not stay beside the fresh file, where it would be replayed into it.
// (SQLite itself drops an unusable log when the failed connection closes; whatever is left goes aside.)
// A group of sets commits as one: a writer killed inside a group (or inside the outer one of two) leaves
// none of its sets; a finished group leaves all. Inside the group the writer reads its own sets.
TEST(SettingsStoreFile, AGroupOfSetsIsKeptWholeOrNotAtAll) {
  struct Case {
    const char* what;
    bool endInner, endOuter;
    bool kept;
  };
  const Case cases[] = {
      {"killed inside the group", false, false, false},
      {"killed after the inner of two groups", true, false, false},
      {"killed after the group ended", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const auto path = dir / "settings.sqlite";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto store = SettingsStore::OpenFile(path);
      store->SetInt("before", 1);
      std::optional<SettingsStore::Transaction> outer(std::in_place, *store);
      store->SetInt("gold", 0);
      {
        std::optional<SettingsStore::Transaction> inner(std::in_place, *store);
        store->SetInt("skin3", 1);
        store->SetString("note", "bought");
        if (store->GetInt("skin3") != 1 || store->GetString("note") != "bought") _exit(3);
        if (c.endInner) inner.reset();
        if (c.endInner && c.endOuter) outer.reset();
        kill(getpid(), SIGKILL);
      }
      _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended with " << WEXITSTATUS(status);
    auto store = SettingsStore::OpenFile(path);
    EXPECT_EQ(store->GetInt("before"), 1);
    for (const char* key : {"gold", "skin3", "note"}) EXPECT_EQ(store->HasKey(key), c.kept) << key;
  }
}

TEST(SettingsStoreFile, CorruptFileLeavesNoStaleLogBehind) {
  TempDir dir;
  const auto path = dir / "settings.sqlite";
  WriteAll(path, std::string(4096, 'x'));
  WriteAll(path.string() + "-wal", std::string(5000, 'w'));
  WriteAll(path.string() + "-shm", std::string(32768, 's'));
  {
    auto store = SettingsStore::OpenFile(path);
    ASSERT_TRUE(store->persistent());
    EXPECT_FALSE(store->HasKey("gold"));
    store->SetInt("gold", 1);
  }
  ASSERT_EQ(MovedAside(path).size(), 1u);
  EXPECT_FALSE(ReadAll(path.string() + "-wal") == std::string(5000, 'w'));
  EXPECT_EQ(SettingsStore::OpenFile(path)->GetInt("gold"), 1);
}

// Returns "" when a write-protected store is moved aside and its values carried into a fresh one.
std::string WriteProtectedScenario() {
  TempDir dir;
  if (dir.path().empty()) return "no temp folder";
  const auto path = dir / "settings.sqlite";
  SettingsStore::OpenFile(path)->SetInt("gold", 321);
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  auto store = SettingsStore::OpenFile(path);
  if (store->GetInt("gold") != 321) return "value not carried over";
  store->SetInt("gold", 322);
  store.reset();
  if (SettingsStore::OpenFile(path)->GetInt("gold") != 322) return "fresh store does not persist";
  if (MovedAside(path).size() != 1u) return "protected file not moved aside";
  return "";
}

TEST(SettingsStoreFile, WriteProtectedFileIsCopiedIntoAFreshStore) {
  if (geteuid() != 0) {
    EXPECT_EQ(WriteProtectedScenario(), "");
    return;
  }
  // Root ignores file permissions, so the scenario runs in a child that has given them up.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    const std::string error = WriteProtectedScenario();
    if (!error.empty()) std::fprintf(stderr, "write-protected store: %s\n", error.c_str());
    _exit(error.empty() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot drop root rights here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "see the child's message above";
}

// A store that can be read but not written (a read-only folder, an immutable file) opens read only: the
// saved values are shown, the session's changes live in memory, the file is left as it was, and the log
// says so. Returns "" when all of that holds.
enum class Protection { kReadOnlyFolder, kImmutableFile };

bool SetImmutable(const std::filesystem::path& path, bool on) {
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
  ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  close(fd);
  return ok;
}

std::string UnwritableScenario(Protection protection) {
  TempDir dir;
  if (dir.path().empty()) return "no temp folder";
  const auto path = dir / "settings.sqlite";
  {
    auto store = SettingsStore::OpenFile(path);
    store->SetInt("gold", 321);
    store->SetString("nickname", "玩家123");
  }
  const std::string before = ReadAll(path);
  if (protection == Protection::kImmutableFile) {
    if (!SetImmutable(path, true)) return "skip: cannot make a file immutable here";
  } else {
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  }
  auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(20);
  auto previous = spdlog::default_logger();
  spdlog::set_default_logger(std::make_shared<spdlog::logger>("store-test", sink));
  std::string error;
  {
    auto store = SettingsStore::OpenFile(path);
    if (store->persistent()) error = "reported as persistent";
    else if (store->GetInt("gold") != 321 || store->GetString("nickname") != "玩家123") error = "saved values not shown";
    store->SetInt("gold", 400);
    if (error.empty() && store->GetInt("gold") != 400) error = "the session's change is not kept";
  }
  bool logged = false;
  for (const auto& line : sink->last_formatted()) logged = logged || line.find("read only") != std::string::npos;
  if (error.empty() && !logged) error = "the log does not say the store is read only";
  if (error.empty() && SettingsStore::OpenFile(path)->GetInt("gold") != 321) error = "the file was changed";
  spdlog::set_default_logger(previous);
  if (protection == Protection::kImmutableFile) SetImmutable(path, false);
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
  if (error.empty() && ReadAll(path) != before) error = "the file's bytes changed";
  if (error.empty() && !MovedAside(path).empty()) error = "the file was moved aside";
  return error;
}

TEST(SettingsStoreFile, UnwritableStoreOpensReadOnlyWithItsValues) {
  for (Protection protection : {Protection::kReadOnlyFolder, Protection::kImmutableFile}) {
    const char* what = protection == Protection::kReadOnlyFolder ? "read-only folder" : "immutable file";
    // Root writes into read-only folders, so that case runs in a child that has given root up; nobody,
    // root included, writes an immutable file, and only root can mark one.
    if (protection == Protection::kImmutableFile || geteuid() != 0) {
      std::string error = UnwritableScenario(protection);
      if (error.rfind("skip", 0) == 0) {
        std::printf("%s: %s\n", what, error.c_str());
        continue;
      }
      EXPECT_EQ(error, "") << what;
      continue;
    }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
      const std::string error = UnwritableScenario(protection);
      if (!error.empty()) std::fprintf(stderr, "%s: %s\n", what, error.c_str());
      _exit(error.empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) continue;  // cannot drop root rights here
    EXPECT_EQ(WEXITSTATUS(status), 0) << what << ": see the child's message above";
  }
}

// No folder can be made for the file (a plain file sits where the folder should be): the run goes on
// with a memory store and nothing on disk is touched.
TEST(SettingsStoreFile, UnusableFolderFallsBackToMemory) {
  TempDir dir;
  WriteAll(dir / "blocker", "not a folder");
  auto store = SettingsStore::OpenFile(dir / "blocker" / "settings.sqlite");
  EXPECT_FALSE(store->persistent());
  store->SetInt("gold", 5);
  EXPECT_EQ(store->GetInt("gold"), 5);
  EXPECT_EQ(ReadAll(dir / "blocker"), "not a folder");
}

TEST(SettingsStoreDataDir, FollowsXdgThenHome) {
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/data/xdg", "/home/p", "/data/xdg/cubeshot"},
      {nullptr, "/home/p", "/home/p/.local/share/cubeshot"},
      {"", "/home/p", "/home/p/.local/share/cubeshot"},
      {"relative/dir", "/home/p", "/home/p/.local/share/cubeshot"},  // XDG: relative values are ignored
  };
  auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  auto restore = [](const char* name, const std::optional<std::string>& v) {
    if (v) {
      setenv(name, v->c_str(), 1);
    } else {
      unsetenv(name);
    }
  };
  const auto xdg = saved("XDG_DATA_HOME");
  const auto home = saved("HOME");
  for (const Case& c : cases) {
    if (c.xdg) {
      setenv("XDG_DATA_HOME", c.xdg, 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    setenv("HOME", c.home, 1);
    EXPECT_EQ(SettingsStore::DefaultDataDir(), std::filesystem::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
  }
  restore("XDG_DATA_HOME", xdg);
  restore("HOME", home);
  EXPECT_EQ(SettingsStore::FileIn("/d"), std::filesystem::path("/d/settings.sqlite"));
}

}  // namespace
