// The game's only access to the settings store. Keys are named through the constants of Keys.h
// (Prefs::GetInt(keys::gold)); the plain-string overloads check the name against the key table and log an
// unknown one once, so a typo shows up in the log instead of silently starting an empty key.
//
// Unbound (a world built without a store) reads give 0 / "" and writes are dropped with a log line.
// Everything runs on the main thread; read-add-write counters (Add) are therefore never interleaved.
#pragma once

#include "game/meta/Keys.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace eng {
class SettingsStore;
}

namespace game {

class Prefs {
 public:
  // The store the game's keys live in; null unbinds.
  static void Bind(eng::SettingsStore* store);
  static eng::SettingsStore* store();

  static bool HasKey(IntKey key) { return HasKeyRaw(key.name); }
  static bool HasKey(StringKey key) { return HasKeyRaw(key.name); }
  static std::int32_t GetInt(IntKey key) { return GetIntRaw(key.name); }
  static void SetInt(IntKey key, std::int32_t value) { SetIntRaw(key.name, value); }
  static std::string GetString(StringKey key) { return GetStringRaw(key.name); }
  static void SetString(StringKey key, std::string_view value) { SetStringRaw(key.name, value); }

  // Indexed families: Prefs::GetInt(keys::buildMap, 3) is "buildMap3".
  static bool HasKey(IndexedIntKey key, int index) { return HasKeyRaw(key(index)); }
  static std::int32_t GetInt(IndexedIntKey key, int index) { return GetIntRaw(key(index)); }
  static void SetInt(IndexedIntKey key, int index, std::int32_t value) { SetIntRaw(key(index), value); }

  // Read-add-write in one step; the sum saturates at the 32-bit limits instead of wrapping. Returns it.
  static std::int32_t Add(IntKey key, std::int32_t delta);
  static std::int32_t Add(IndexedIntKey key, int index, std::int32_t delta);
  // A switch: 1 if the stored value is not 1, else 0 (any value other than 1 counts as off). Returns the
  // new state.
  static bool Toggle(IntKey key);
  // Writes `value` only when the key is absent (a first-run value). Returns whether it wrote.
  static bool SetIfAbsent(IntKey key, std::int32_t value);

  // Sets that belong together (a grant and the clearing of its pending key, a purchase) commit as one
  // while a Transaction lives: a kill in between loses them all, never half of them. Transactions nest;
  // with no store bound one does nothing.
  class Transaction {
   public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    struct Scope;
    std::unique_ptr<Scope> scope_;
  };

  // Plain-string forms, checked against the key table.
  static bool HasKey(std::string_view key);
  static std::int32_t GetInt(std::string_view key);
  static void SetInt(std::string_view key, std::int32_t value);
  static std::string GetString(std::string_view key);
  static void SetString(std::string_view key, std::string_view value);

 private:
  static bool HasKeyRaw(std::string_view key);
  static std::int32_t GetIntRaw(std::string_view key);
  static void SetIntRaw(std::string_view key, std::int32_t value);
  static std::string GetStringRaw(std::string_view key);
  static void SetStringRaw(std::string_view key, std::string_view value);
  static void Check(std::string_view key);
};

}  // namespace game
