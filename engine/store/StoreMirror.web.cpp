// The page's mirror (see StoreMirror.h): the journal in localStorage and the syncs to IndexedDB. Its state
// lives on the module (Module.storeMirror), since the syncs finish in the browser's callbacks.
#include "engine/store/internal/StoreMirror.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/store/SettingsStore.h"

namespace eng {

namespace {

// clang-format off
EM_JS(void, MirrorInstall, (), {
  if (Module['storeMirror']) return;
  const m = {journals: {}, version: 0, scheduled: false, syncing: false, again: false, reported: false};
  Module['storeMirror'] = m;
  m.report = function (text) {
    if (m.reported) return;
    m.reported = true;
    if (Module['onStorageProblem']) Module['onStorageProblem'](text);
    else console.error('storage: ' + text);
  };
  // The journal of one store file: {key: [value, version]}, also in localStorage under its name.
  m.journal = function (path) {
    if (!m.journals[path]) {
      let saved = {};
      try {
        saved = JSON.parse(localStorage.getItem('cubeshot-journal:' + path) || '{}') || {};
      } catch (e) {
        saved = {};
      }
      m.journals[path] = saved;
    }
    return m.journals[path];
  };
  m.save = function (path) {
    const name = 'cubeshot-journal:' + path;
    const journal = m.journals[path];
    try {
      if (Object.keys(journal).length == 0) localStorage.removeItem(name);
      else localStorage.setItem(name, JSON.stringify(journal));
    } catch (e) {
      m.report('the journal cannot be written: ' + e);
    }
  };
  m.sync = function () {
    m.scheduled = false;
    if (m.syncing) { m.again = true; return; }
    m.syncing = true;
    const upTo = m.version;
    FS.syncfs(false, function (error) {
      m.syncing = false;
      if (error) {
        m.report('saved settings cannot be written: ' + error);
      } else if (!Module['storageProblem']) {
        // Lasting now: entries written before this sync began leave the journal.
        for (const path in m.journals) {
          const journal = m.journals[path];
          for (const key in journal) if (journal[key][1] <= upTo) delete journal[key];
          m.save(path);
        }
      }
      if (m.again) { m.again = false; m.schedule(); }
    });
  };
  // After the frame that wrote: a timer runs once the animation frame's callback has returned.
  m.schedule = function () {
    if (m.scheduled) return;
    m.scheduled = true;
    setTimeout(m.sync, 0);
  };
  if (Module['storageProblem']) m.report(Module['storageProblem']);
});

// The entries the journal of `path` still holds, as JSON ({key: [value, version]}); malloc'ed.
EM_JS(char*, MirrorJournalText, (const char* path), {
  const text = JSON.stringify(Module['storeMirror'].journal(UTF8ToString(path)));
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});

EM_JS(void, MirrorWrite, (const char* path, const char* key, int isInt, int number, const char* text), {
  const m = Module['storeMirror'];
  const file = UTF8ToString(path);
  m.journal(file)[UTF8ToString(key)] = [isInt ? number : UTF8ToString(text), ++m.version];
  m.save(file);
  m.schedule();
});
// clang-format on

}  // namespace

const char* StoreMirror::JournalMode() { return "delete"; }

void StoreMirror::Opened(SettingsStore& store) {
  if (!store.persistent()) return;
  MirrorInstall();
  const std::unique_ptr<char, decltype(&std::free)> text(MirrorJournalText(store.filePath().c_str()), &std::free);
  const nlohmann::json journal = nlohmann::json::parse(text.get(), nullptr, false);
  if (!journal.is_object() || journal.empty()) return;
  int replayed = 0;
  for (const auto& [key, entry] : journal.items()) {
    if (!entry.is_array() || entry.empty()) continue;
    const nlohmann::json& value = entry[0];
    if (value.is_number_integer()) {
      const auto wide = value.get<std::int64_t>();
      if (wide < INT32_MIN || wide > INT32_MAX) continue;
      store.SetInt(key, static_cast<std::int32_t>(wide));
    } else if (value.is_string()) {
      store.SetString(key, value.get<std::string>());
    } else {
      continue;
    }
    ++replayed;
  }
  if (replayed > 0) spdlog::info("settings store: {} values of an unfinished sync set again", replayed);
}

void StoreMirror::Wrote(const SettingsStore& store, std::string_view key, std::int32_t value) {
  if (!store.persistent()) return;
  MirrorWrite(store.filePath().c_str(), std::string(key).c_str(), 1, value, "");
}

void StoreMirror::Wrote(const SettingsStore& store, std::string_view key, std::string_view value) {
  if (!store.persistent()) return;
  MirrorWrite(store.filePath().c_str(), std::string(key).c_str(), 0, 0, std::string(value).c_str());
}

}  // namespace eng
