// SQLite behind the settings store. One table, one row per key; the value column has no declared type, so
// each value keeps the storage class it was written with (INTEGER or TEXT) and a typed read can tell a
// string key from an integer key. Every statement is prepared once and bound, so no key text ever
// becomes SQL.
#include "engine/store/SettingsStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <variant>

#include "engine/store/internal/StoreMirror.h"

namespace eng {

namespace {

constexpr const char* kFileName = "settings.sqlite";
// Marks the file as ours, so another program's SQLite database at the path is never written into.
constexpr int kApplicationId = 0x43554245;  // "CUBE"
constexpr int kBusyTimeoutMs = 1000;  // another process (a second game window) holding the write lock

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
constexpr const char* kGetSql = "SELECT value FROM settings WHERE key = ?1";
constexpr const char* kSetSql = "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)";
constexpr const char* kAllSql = "SELECT key, value FROM settings ORDER BY key";

// Binds without copying; the text must outlive the step. An empty view may carry a null pointer, which
// SQLite would bind as NULL rather than "", so it is replaced.
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  sqlite3_bind_text(stmt, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &tm);
  return buffer;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path result = path;
  result += std::string(suffix);
  return result;
}

// Renames the store file and its WAL and shared-memory files to "<file>.corrupt-<time>[-n]". Moving the
// WAL matters: left behind, SQLite would replay the old log into the fresh file.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path aside = WithSuffix(path, ".corrupt-" + UtcStamp());
  for (int n = 1; std::filesystem::exists(aside, ec) && n < 1000; ++n)
    aside = WithSuffix(path, ".corrupt-" + UtcStamp() + "-" + std::to_string(n));
  std::filesystem::rename(path, aside, ec);
  if (ec) {
    spdlog::error("settings store: cannot move {} aside: {}", path.string(), ec.message());
    return std::nullopt;
  }
  for (const char* journal : {"-wal", "-shm"}) {
    std::filesystem::path from = WithSuffix(path, journal);
    if (!std::filesystem::exists(from, ec)) continue;
    std::filesystem::rename(from, WithSuffix(aside, journal), ec);
    if (ec) {
      // A stale log must not meet the fresh file; dropping it is safe since the old file is kept aside.
      std::filesystem::remove(from, ec);
    }
  }
  return aside;
}

// Moves the WAL's pages back into the main file on a thread of its own. SQLite's automatic checkpoint runs
// inside the commit that crosses the threshold, and its two fsyncs would land on the main thread as a
// frame hitch of 10-20 ms every thousand sets or so. With the WAL hook installed the automatic one is off;
// the main thread only signals, and a second connection here does a passive checkpoint, which never
// blocks the writer. Durability is unchanged: every commit is already in the log.
// The log can only start over once a checkpoint has caught up with it, so a writer that never pauses
// would outrun the background; past kInlinePages the writer checkpoints inline, which bounds the log.
// Game traffic (a few sets per merge) never gets there.
class Checkpointer {
 public:
  static constexpr int kPages = 500;         // about 2 MB of log
  static constexpr int kInlinePages = 4000;  // about 16 MB

  static std::unique_ptr<Checkpointer> Start(const std::filesystem::path& path, sqlite3* writer) {
    sqlite3* db = nullptr;
    // The read makes the new connection open the log; until then it would not know the file is in WAL mode.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) != SQLITE_OK) {
      spdlog::warn("settings store: background checkpoints unavailable ({}); checkpoints run inline",
                   db ? sqlite3_errmsg(db) : "out of memory");
      sqlite3_close_v2(db);
      return nullptr;
    }
    auto self = std::unique_ptr<Checkpointer>(new Checkpointer(db));
    sqlite3_wal_hook(writer, &Checkpointer::OnCommit, self.get());
    return self;
  }

  ~Checkpointer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
    sqlite3_close_v2(db_);
  }

 private:
  explicit Checkpointer(sqlite3* db) : db_(db), thread_([this] { Run(); }) {}

  static int OnCommit(void* self, sqlite3* writer, const char* schema, int pages) {
    if (pages >= kInlinePages) {
      sqlite3_wal_checkpoint_v2(writer, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    } else if (pages >= kPages) {
      auto* checkpointer = static_cast<Checkpointer*>(self);
      {
        std::lock_guard lock(checkpointer->mutex_);
        checkpointer->due_ = true;
      }
      checkpointer->wake_.notify_one();
    }
    return SQLITE_OK;
  }

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return due_ || stop_; });
      if (stop_) return;
      due_ = false;
      lock.unlock();
      int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        spdlog::warn("settings store: checkpoint failed: {}", sqlite3_errmsg(db_));
      lock.lock();
    }
  }

  sqlite3* db_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool due_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace

struct SettingsStore::Impl {
  sqlite3* db = nullptr;
  int transactions = 0;  // open Transaction scopes; the outermost began the SQLite transaction
  bool began = false;
  // Sets of an open group, told to the mirror only once they commit (a page's journal must not keep
  // half a group).
  std::vector<std::pair<std::string, std::variant<std::int32_t, std::string>>> unmirrored;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* set = nullptr;
  sqlite3_stmt* all = nullptr;
  std::unique_ptr<Checkpointer> checkpointer;  // file stores only
  std::filesystem::path path;                  // empty in memory

  ~Impl() {
    checkpointer.reset();  // before the writer closes: the last connection's close checkpoints in full
    sqlite3_finalize(get);
    sqlite3_finalize(set);
    sqlite3_finalize(all);
    if (db) sqlite3_close_v2(db);
  }

  void LogFailure(const char* what, std::string_view key) const {
    spdlog::error("settings store: {} of key \"{}\" failed: {}", what, key, sqlite3_errmsg(db));
  }

  // Binds `key` to the get statement and steps it; the caller reads the row and must call Done().
  int LookUp(std::string_view key) const {
    BindText(get, 1, key);
    int rc = sqlite3_step(get);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogFailure("read", key);
    return rc;
  }
  void Done(sqlite3_stmt* stmt) const {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
  bool Store(std::string_view key) {
    int rc = sqlite3_step(set);
    if (rc != SQLITE_DONE) LogFailure("write", key);
    Done(set);
    return rc == SQLITE_DONE;
  }
};

namespace {

// kCorrupt: the file is damaged or someone else's; it is moved aside. kReadOnly: moved aside and copied.
// kUnavailable: the file may be fine but cannot be used now (locked by another process, disk error, out
// of space); it is left alone and the run falls back to memory.
enum class OpenOutcome { kOk, kCorrupt, kReadOnly, kUnavailable };

OpenOutcome Classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN:  // unreadable, or not a regular file
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return OpenOutcome::kCorrupt;
    default:
      return OpenOutcome::kUnavailable;
  }
}

// Opens `path` (":memory:" for a memory store) and checks that it is a healthy store of ours, creating
// the table in a new file. On failure `impl` is left closed and `reason` says why.
OpenOutcome TryOpen(const std::string& path, SettingsStore::SyncMode sync, SettingsStore::Impl& impl,
                    std::string& reason) {
  const bool memory = path == ":memory:";
  auto fail = [&](OpenOutcome outcome, std::string why) {
    reason = std::move(why);
    sqlite3_finalize(impl.get);
    sqlite3_finalize(impl.set);
    sqlite3_finalize(impl.all);
    impl.get = impl.set = impl.all = nullptr;
    if (impl.db) sqlite3_close_v2(impl.db);
    impl.db = nullptr;
    return outcome;
  };
  auto sqliteFail = [&](int rc) {
    return fail(Classify(rc), impl.db ? sqlite3_errmsg(impl.db) : sqlite3_errstr(rc));
  };
  auto run = [&](const char* sql, std::string& text) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(impl.db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(stmt);
      text.clear();
      if (rc == SQLITE_ROW) {
        if (const unsigned char* t = sqlite3_column_text(stmt, 0)) text = reinterpret_cast<const char*>(t);
        while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
      }
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
  };

  int rc = sqlite3_open_v2(path.c_str(), &impl.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return sqliteFail(rc);
  if (!memory && sqlite3_db_readonly(impl.db, "main") == 1)
    return fail(OpenOutcome::kReadOnly, "the file is write-protected");
  sqlite3_busy_timeout(impl.db, kBusyTimeoutMs);

  std::string text;
  if (!memory) {
    // Identify the file before changing anything in it: ours, brand new (empty), or someone else's.
    if ((rc = run("PRAGMA application_id", text)) != SQLITE_OK) return sqliteFail(rc);
    if (text != std::to_string(kApplicationId)) {
      if ((rc = run("SELECT count(*) FROM sqlite_schema", text)) != SQLITE_OK) return sqliteFail(rc);
      if (text != "0") return fail(OpenOutcome::kCorrupt, "another program's database");
      const std::string mark = "PRAGMA application_id=" + std::to_string(kApplicationId);
      if ((rc = run(mark.c_str(), text)) != SQLITE_OK) return sqliteFail(rc);
    }
    if ((rc = run("PRAGMA quick_check", text)) != SQLITE_OK) return sqliteFail(rc);
    if (text != "ok") return fail(OpenOutcome::kCorrupt, "integrity check: " + text);
    const std::string mode = StoreMirror::JournalMode();
    if ((rc = run(("PRAGMA journal_mode=" + mode).c_str(), text)) != SQLITE_OK) return sqliteFail(rc);
    if (text != mode) return fail(OpenOutcome::kUnavailable, mode + " journal refused (mode " + text + ")");
    const char* syncSql =
        sync == SettingsStore::SyncMode::kFull ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    if ((rc = run(syncSql, text)) != SQLITE_OK) return sqliteFail(rc);
  }
  if ((rc = run(kSchema, text)) != SQLITE_OK) return sqliteFail(rc);
  for (auto [sql, stmt] : {std::pair{kGetSql, &impl.get}, {kSetSql, &impl.set}, {kAllSql, &impl.all}}) {
    rc = sqlite3_prepare_v3(impl.db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    if (rc == SQLITE_ERROR)  // a table of that name with other columns: another program's database
      return fail(OpenOutcome::kCorrupt, std::string("not a settings store: ") + sqlite3_errmsg(impl.db));
    if (rc != SQLITE_OK) return sqliteFail(rc);
  }
  return OpenOutcome::kOk;
}

// Copies every row of the store at `from` (opened read-only) into a new file at `to`.
bool CopyStore(const std::filesystem::path& from, const std::filesystem::path& to) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(from.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return false;
  }
  sqlite3_stmt* stmt = nullptr;
  bool ok = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &stmt, nullptr) == SQLITE_OK;
  if (ok) {
    const std::string target = to.string();
    sqlite3_bind_text(stmt, 1, target.c_str(), static_cast<int>(target.size()), SQLITE_TRANSIENT);
    ok = sqlite3_step(stmt) == SQLITE_DONE;
  }
  if (!ok) spdlog::error("settings store: copying {} failed: {}", from.string(), sqlite3_errmsg(db));
  sqlite3_finalize(stmt);
  sqlite3_close_v2(db);
  return ok;
}

// Copies the values of the store file at `path` into the (memory) store `to`, reading the file without
// writing anything beside it: a read-only folder allows no journal files, so a file SQLite cannot open
// read-only as usual is read as immutable (a file in such a folder has no live log to miss). False when the
// file is not a healthy store of ours.
bool LoadReadOnly(const std::filesystem::path& path, sqlite3* to, std::string& reason) {
  const std::string uri = "file:" + path.string();
  for (const std::string& name : {uri + "?mode=ro", uri + "?mode=ro&immutable=1"}) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    sqlite3_stmt* stmt = nullptr;
    bool ours = false;
    if (rc == SQLITE_OK && sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      ours = sqlite3_column_int(stmt, 0) == kApplicationId;
    rc = stmt ? sqlite3_errcode(db) : rc;
    sqlite3_finalize(stmt);
    if (!ours) {
      reason = db ? sqlite3_errmsg(db) : "out of memory";
      if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) reason = "not a settings store";
      sqlite3_close_v2(db);
      continue;
    }
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", db, "main");
    bool copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    sqlite3_backup_finish(backup);
    if (!copied) reason = sqlite3_errmsg(to);
    sqlite3_close_v2(db);
    if (copied) return true;
  }
  return false;
}

}  // namespace

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SettingsStore::~SettingsStore() = default;

std::unique_ptr<SettingsStore> SettingsStore::OpenMemory() {
  auto impl = std::make_unique<Impl>();
  std::string reason;
  if (TryOpen(":memory:", SyncMode::kNormal, *impl, reason) != OpenOutcome::kOk) {
    // Only an out-of-memory condition gets here; operations on a closed store log and read 0 / "".
    spdlog::critical("settings store: in-memory store failed: {}", reason);
  }
  return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
}

std::unique_ptr<SettingsStore> SettingsStore::OpenFile(const std::filesystem::path& path, SyncMode sync) {
  // The run goes on in memory; a file that can still be read shows its saved values there, so a player
  // whose store cannot be written (read-only folder, immutable file, locked) keeps their progress on screen.
  auto inMemory = [&path](std::string_view why) {
    auto store = OpenMemory();
    std::error_code exists;
    std::string reason;
    if (std::filesystem::is_regular_file(path, exists) && LoadReadOnly(path, store->impl_->db, reason)) {
      spdlog::error("settings store: {}; opened it read only: its saved values are shown, and this run keeps its "
                    "changes in memory only",
                    why);
      return store;  // its statements prepare themselves again for the table the copy brought in
    }
    spdlog::error("settings store: {}; this run keeps its settings in memory only", why);
    return store;
  };
  std::error_code ec;
  if (path.has_parent_path()) {
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return inMemory(fmt::format("cannot create {}: {}", path.parent_path().string(), ec.message()));
  }

  auto impl = std::make_unique<Impl>();
  std::string reason;
  OpenOutcome outcome = TryOpen(path.string(), sync, *impl, reason);
  if (outcome == OpenOutcome::kUnavailable)
    return inMemory(fmt::format("{} cannot be used now ({}); the file is left as it is", path.string(), reason));
  if (outcome != OpenOutcome::kOk) {
    auto aside = MoveAside(path);
    if (!aside) return inMemory(fmt::format("{} cannot be used ({})", path.string(), reason));
    spdlog::error("settings store: {} cannot be used ({}); moved it to {} and started a fresh store",
                  path.string(), reason, aside->string());
    if (outcome == OpenOutcome::kReadOnly && CopyStore(*aside, path))
      spdlog::warn("settings store: copied the values of {} into the fresh store", aside->string());
    outcome = TryOpen(path.string(), sync, *impl, reason);
    if (outcome != OpenOutcome::kOk)
      return inMemory(fmt::format("fresh store at {} cannot be used ({})", path.string(), reason));
  }
  impl->path = path;
  if (std::string_view(StoreMirror::JournalMode()) == "wal") impl->checkpointer = Checkpointer::Start(path, impl->db);
  std::unique_ptr<SettingsStore> store(new SettingsStore(std::move(impl)));
  StoreMirror::Opened(*store);
  return store;
}

std::filesystem::path SettingsStore::DefaultDataDir() {
  // XDG says a relative $XDG_DATA_HOME is invalid and must be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
    return std::filesystem::path(xdg) / "cubeshot";
  std::filesystem::path home;
  if (const char* env = std::getenv("HOME"); env && env[0] != '\0') {
    home = env;
  } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
    home = pw->pw_dir;
  } else {
    return std::filesystem::current_path() / "cubeshot-data";
  }
  return home / ".local" / "share" / "cubeshot";
}

std::filesystem::path SettingsStore::FileIn(const std::filesystem::path& dataDir) { return dataDir / kFileName; }

const std::filesystem::path& SettingsStore::filePath() const { return impl_->path; }

bool SettingsStore::HasKey(std::string_view key) const {
  if (!impl_->get) return false;
  bool found = impl_->LookUp(key) == SQLITE_ROW;
  impl_->Done(impl_->get);
  return found;
}

std::int32_t SettingsStore::GetInt(std::string_view key) const {
  if (!impl_->get) return 0;
  std::int32_t value = 0;
  if (impl_->LookUp(key) == SQLITE_ROW && sqlite3_column_type(impl_->get, 0) == SQLITE_INTEGER) {
    // Only an outside edit can store a wider integer; it reads as no integer rather than a wrapped one.
    sqlite3_int64 wide = sqlite3_column_int64(impl_->get, 0);
    if (wide >= std::numeric_limits<std::int32_t>::min() && wide <= std::numeric_limits<std::int32_t>::max())
      value = static_cast<std::int32_t>(wide);
  }
  impl_->Done(impl_->get);
  return value;
}

std::string SettingsStore::GetString(std::string_view key) const {
  if (!impl_->get) return {};
  std::string value;
  if (impl_->LookUp(key) == SQLITE_ROW && sqlite3_column_type(impl_->get, 0) == SQLITE_TEXT) {
    const auto* text = static_cast<const char*>(sqlite3_column_blob(impl_->get, 0));
    value.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(impl_->get, 0)));
  }
  impl_->Done(impl_->get);
  return value;
}

void SettingsStore::SetInt(std::string_view key, std::int32_t value) {
  if (!impl_->set) return;
  BindText(impl_->set, 1, key);
  sqlite3_bind_int(impl_->set, 2, value);
  if (!impl_->Store(key)) return;
  if (impl_->began) impl_->unmirrored.emplace_back(std::string(key), value);
  else StoreMirror::Wrote(*this, key, value);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  if (!impl_->set) return;
  BindText(impl_->set, 1, key);
  BindText(impl_->set, 2, value);
  if (!impl_->Store(key)) return;
  if (impl_->began) impl_->unmirrored.emplace_back(std::string(key), std::string(value));
  else StoreMirror::Wrote(*this, key, value);
}

std::vector<SettingsStore::Entry> SettingsStore::Snapshot() const {
  std::vector<Entry> entries;
  if (!impl_->all) return entries;
  int rc;
  while ((rc = sqlite3_step(impl_->all)) == SQLITE_ROW) {
    Entry entry;
    const auto* key = static_cast<const char*>(sqlite3_column_blob(impl_->all, 0));
    entry.key.assign(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(impl_->all, 0)));
    if (sqlite3_column_type(impl_->all, 1) == SQLITE_INTEGER) {
      entry.isInt = true;
      sqlite3_int64 wide = sqlite3_column_int64(impl_->all, 1);
      if (wide >= std::numeric_limits<std::int32_t>::min() && wide <= std::numeric_limits<std::int32_t>::max())
        entry.intValue = static_cast<std::int32_t>(wide);
    } else if (sqlite3_column_type(impl_->all, 1) == SQLITE_TEXT) {
      const auto* text = static_cast<const char*>(sqlite3_column_blob(impl_->all, 1));
      entry.stringValue.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(impl_->all, 1)));
    }
    entries.push_back(std::move(entry));
  }
  if (rc != SQLITE_DONE) impl_->LogFailure("listing", "*");
  impl_->Done(impl_->all);
  return entries;
}

SettingsStore::Transaction::Transaction(SettingsStore& store) : store_(store) {
  Impl& impl = *store_.impl_;
  if (impl.transactions++ > 0 || !impl.db) return;
  // IMMEDIATE takes the write lock now, so the group cannot fail half-way for another writer.
  char* message = nullptr;
  impl.began = sqlite3_exec(impl.db, "BEGIN IMMEDIATE", nullptr, nullptr, &message) == SQLITE_OK;
  if (!impl.began) spdlog::error("settings store: a group of sets could not begin ({}); they commit one by one", message ? message : "?");
  sqlite3_free(message);
}

SettingsStore::Transaction::~Transaction() {
  Impl& impl = *store_.impl_;
  if (--impl.transactions > 0 || !impl.began) return;
  impl.began = false;
  char* message = nullptr;
  const bool committed = sqlite3_exec(impl.db, "COMMIT", nullptr, nullptr, &message) == SQLITE_OK;
  if (!committed) {
    spdlog::error("settings store: a group of sets did not commit: {}", message ? message : "?");
    sqlite3_exec(impl.db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  sqlite3_free(message);
  auto sets = std::move(impl.unmirrored);
  impl.unmirrored.clear();
  if (!committed) return;
  for (const auto& set : sets)
    std::visit([&](const auto& v) { StoreMirror::Wrote(store_, set.first, v); }, set.second);
}

}  // namespace eng
