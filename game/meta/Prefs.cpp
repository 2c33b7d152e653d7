/*
 * Forwards the game's reads and writes to one bound settings store, with a fallback for when none
 * is bound. Typed keys go straight to the Raw functions, while plain strings pass through Check
 * first. Check only reports: an unknown key is still read or written.
 */
#include "game/meta/Prefs.h"

#include "engine/store/SettingsStore.h"

#include <spdlog/spdlog.h>

#include <limits>
#include <mutex>
#include <set>

namespace game {

namespace {
// Not owned: whoever binds a store must unbind it before destroying it.
eng::SettingsStore* g_store = nullptr;

void Dropped(std::string_view key) { spdlog::warn("settings: no store bound, \"{}\" not written", key); }

// The sum is formed in 64 bits, where two 32-bit values can't overflow, then clamped: 2147483647 +
// 1 stays 2147483647.
std::int32_t Saturate(std::int64_t v) {
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(v < lo ? lo : v > hi ? hi : v);
}
}  // namespace

void Prefs::Bind(eng::SettingsStore* store) { g_store = store; }

struct Prefs::Transaction::Scope {
  eng::SettingsStore::Transaction transaction;
};

// Without a store scope_ is null. Whether a transaction is open is settled here, so binding a
// store later doesn't start one.
Prefs::Transaction::Transaction() : scope_(g_store ? new Scope{eng::SettingsStore::Transaction(*g_store)} : nullptr) {}
// Defaulted here because unique_ptr needs the complete Scope to delete it, and the header only
// declares it.
Prefs::Transaction::~Transaction() = default;
eng::SettingsStore* Prefs::store() { return g_store; }

bool Prefs::HasKeyRaw(std::string_view key) { return g_store && g_store->HasKey(key); }
std::int32_t Prefs::GetIntRaw(std::string_view key) { return g_store ? g_store->GetInt(key) : 0; }
void Prefs::SetIntRaw(std::string_view key, std::int32_t value) {
  if (g_store) g_store->SetInt(key, value);
  else Dropped(key);
}
std::string Prefs::GetStringRaw(std::string_view key) { return g_store ? g_store->GetString(key) : std::string(); }
void Prefs::SetStringRaw(std::string_view key, std::string_view value) {
  if (g_store) g_store->SetString(key, value);
  else Dropped(key);
}

std::int32_t Prefs::Add(IntKey key, std::int32_t delta) {
  const std::int32_t v = Saturate(std::int64_t{GetIntRaw(key.name)} + delta);
  SetIntRaw(key.name, v);
  return v;
}

std::int32_t Prefs::Add(IndexedIntKey key, int index, std::int32_t delta) {
  const std::string name = key(index);
  const std::int32_t v = Saturate(std::int64_t{GetIntRaw(name)} + delta);
  SetIntRaw(name, v);
  return v;
}

// A stored 0 or 2 becomes 1 and returns true; a stored 1 becomes 0 and returns false.
bool Prefs::Toggle(IntKey key) {
  const bool on = GetIntRaw(key.name) != 1;
  SetIntRaw(key.name, on ? 1 : 0);
  return on;
}

bool Prefs::SetIfAbsent(IntKey key, std::int32_t value) {
  if (HasKeyRaw(key.name)) return false;
  SetIntRaw(key.name, value);
  return true;
}

void Prefs::Check(std::string_view key) {
  if (FindKey(key)) return;
  static std::mutex mutex;
  static std::set<std::string, std::less<>> reported;
  std::lock_guard lock(mutex);
  // insert reports true only for a name not seen before, which limits the log to one line per key
  // even when it is read every frame.
  if (reported.insert(std::string(key)).second) {
    spdlog::error("settings: \"{}\" is not in the key table (game/meta/Keys.h)", key);
  }
}

bool Prefs::HasKey(std::string_view key) {
  Check(key);
  return HasKeyRaw(key);
}
std::int32_t Prefs::GetInt(std::string_view key) {
  Check(key);
  return GetIntRaw(key);
}
void Prefs::SetInt(std::string_view key, std::int32_t value) {
  Check(key);
  SetIntRaw(key, value);
}
std::string Prefs::GetString(std::string_view key) {
  Check(key);
  return GetStringRaw(key);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
  Check(key);
  SetStringRaw(key, value);
}

}  // namespace game
