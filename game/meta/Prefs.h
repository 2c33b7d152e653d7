// The game's access to the settings store. Every stored key goes through here, so the key table and its
// first-run values have one place to hook in. Unbound (a world built without a store) reads give 0 / ""
// and writes are dropped with a log line.
#pragma once

#include <cstdint>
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

  static bool HasKey(std::string_view key);
  static std::int32_t GetInt(std::string_view key);
  static void SetInt(std::string_view key, std::int32_t value);
  static std::string GetString(std::string_view key);
  static void SetString(std::string_view key, std::string_view value);
};

}  // namespace game
