#include "game/meta/Prefs.h"

#include "engine/store/SettingsStore.h"

#include <spdlog/spdlog.h>

namespace game {

namespace {
eng::SettingsStore* g_store = nullptr;

void Dropped(std::string_view key) { spdlog::warn("settings: no store bound, \"{}\" not written", key); }
}  // namespace

void Prefs::Bind(eng::SettingsStore* store) { g_store = store; }
eng::SettingsStore* Prefs::store() { return g_store; }

bool Prefs::HasKey(std::string_view key) { return g_store && g_store->HasKey(key); }
std::int32_t Prefs::GetInt(std::string_view key) { return g_store ? g_store->GetInt(key) : 0; }
void Prefs::SetInt(std::string_view key, std::int32_t value) {
  if (g_store) g_store->SetInt(key, value);
  else Dropped(key);
}
std::string Prefs::GetString(std::string_view key) { return g_store ? g_store->GetString(key) : std::string(); }
void Prefs::SetString(std::string_view key, std::string_view value) {
  if (g_store) g_store->SetString(key, value);
  else Dropped(key);
}

}  // namespace game
