// Where a settings store's file reaches lasting storage, and what the store does differently for it.
//
// Desktop: the file system lasts. A WAL journal, and a commit is in the operating system's hands when the
// set returns; there is nothing more to do.
//
// Page: files live in memory (emscripten's file system) and reach the browser's IndexedDB only when the
// folder is synced, which is asynchronous and takes a few milliseconds. So every set is also written, at
// once and synchronously, to a small journal in the page's localStorage, and the folder is synced after
// the frame that wrote (one sync at a time; writes during a sync get another). A journal entry is dropped
// once a sync that began after it has finished. On the next load, whatever the journal still holds (the
// page was closed or reloaded before its sync finished) is set again into the store read from IndexedDB.
// The promise: a value survives a reload once the frame that set it has ended. A full or refused storage
// is reported once (the page's onStorageProblem, else the console) and play goes on; where IndexedDB is
// refused but localStorage is not, the journal alone keeps the values.
// The journal mode there is DELETE: a page's file system has no shared memory for a WAL, and one thread
// leaves no room for the background checkpointer.
#pragma once

#include <cstdint>
#include <string_view>

namespace eng {

class SettingsStore;

class StoreMirror {
 public:
  // The journal mode of a file store ("wal" or "delete"), as PRAGMA journal_mode reports it.
  static const char* JournalMode();
  // A file store was opened: replays into it what an earlier page left in the journal.
  static void Opened(SettingsStore& store);
  // A set of a persistent store has committed.
  static void Wrote(const SettingsStore& store, std::string_view key, std::int32_t value);
  static void Wrote(const SettingsStore& store, std::string_view key, std::string_view value);
};

}  // namespace eng
