// The persistent key-value settings store: everything the game remembers between launches.
//
// One flat namespace of string keys, each holding either a 32-bit signed integer or a string. The game
// uses exactly five operations (HasKey, GetInt, SetInt, GetString, SetString); an absent integer reads 0
// and an absent string reads "". Nothing is ever deleted and there is no flush: every set is its own
// committed transaction, so a phone killing the app a moment later loses nothing.
//
// Backend: one SQLite file with a WAL journal and synchronous=NORMAL. A set returns once its commit is in
// the write-ahead log, i.e. in the operating system's hands, so a killed process (SIGKILL, a phone's task
// killer) keeps every set that returned; only a power cut can drop the last few commits, and it still
// leaves a consistent store. SyncMode::kFull adds an fsync per set for power-cut durability at the cost
// of a disk flush on the main thread.
//
// Types: a key holds one value of one type; setting it replaces both. A typed read of a key that holds
// the other type reads as absent of that type (GetInt of a string key gives 0, GetString of an integer
// key gives ""), while HasKey still says true.
//
// Bad files never stop the game: a corrupt or foreign file is moved aside (renamed with a ".corrupt-"
// suffix, together with its journal files) with an error in the log, and a fresh store starts in its
// place; a write-protected file is moved aside the same way and its values copied into the fresh one.
// When no file can be used at all (no writable folder), the store lives in memory for this run and says
// so in the log. Failures of single operations are logged; reads then give 0 or "".
//
// Sets that belong together (a purchase: gold down, the skin owned) commit as one through a Transaction:
// a kill in between loses the group, never half of it.
//
// One store per file per process, used from the main thread. Two processes may share a file (two game
// windows on one machine): SQLite's locking keeps it consistent and each sees the other's sets.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SettingsStore {
 public:
  enum class SyncMode {
    kNormal,  // durable against a killed process (the default)
    kFull,    // also durable against power loss: one fsync per set
  };

  // One stored value, for reports and tools that list the whole store.
  struct Entry {
    std::string key;
    bool isInt = false;
    std::int32_t intValue = 0;
    std::string stringValue;
  };

  // Opens (creating folders and file as needed) the store at `path`. Never returns null; see the file
  // comment for what happens to files that cannot be used.
  static std::unique_ptr<SettingsStore> OpenFile(const std::filesystem::path& path,
                                                 SyncMode sync = SyncMode::kNormal);
  // A store that lives and dies with the object (tests, tools).
  static std::unique_ptr<SettingsStore> OpenMemory();

  // The user's data folder for the game: $XDG_DATA_HOME/cubeshot, else ~/.local/share/cubeshot.
  static std::filesystem::path DefaultDataDir();
  // The store's file inside a data folder.
  static std::filesystem::path FileIn(const std::filesystem::path& dataDir);

  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  bool HasKey(std::string_view key) const;
  std::int32_t GetInt(std::string_view key) const;
  void SetInt(std::string_view key, std::int32_t value);
  std::string GetString(std::string_view key) const;
  void SetString(std::string_view key, std::string_view value);

  // Every key with its value, in key order.
  std::vector<Entry> Snapshot() const;

  // While one lives, sets are held back and commit together when the last one ends (they nest); reads
  // see them at once. If the group cannot be opened (the file is locked past the busy time-out) the sets
  // commit one by one, as without it, with a log line.
  class Transaction {
   public:
    explicit Transaction(SettingsStore& store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    SettingsStore& store_;
  };

  // The file behind the store; empty when it lives in memory (asked for, or as a fallback).
  const std::filesystem::path& filePath() const;
  bool persistent() const { return !filePath().empty(); }

  struct Impl;  // the SQLite connection and its statements, defined in the .cpp only

 private:
  explicit SettingsStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
