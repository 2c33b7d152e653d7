#include "game/meta/ShopManager.h"

#include "game/content/ContentLibrary.h"
#include "game/meta/Keys.h"
#include "game/meta/Prefs.h"

#include <spdlog/spdlog.h>

namespace game {

ShopManager::ShopManager() {
  for (const SkinInfo& skin : ContentLibrary::Skins()) {
    path.push_back(skin.prefix);
    names.push_back(skin.name);
  }
}

void ShopManager::OnSceneLoaded() {
  const int count = static_cast<int>(names.size());
  if (!Prefs::HasKey(keys::currentbox)) {
    Prefs::SetInt(keys::currentbox, 1);
    Prefs::SetInt(keys::skin, 1, 1);
    for (int n = 2; n <= count + 1; ++n) Prefs::SetInt(keys::skin, n, 0);
  }
  const int inUse = Prefs::GetInt(keys::currentbox);
  if (inUse < 1 || inUse > count || (inUse > 1 && Prefs::GetInt(keys::skin, inUse) != 1)) {
    spdlog::warn("shop: stored skin {} is not an owned skin, back to skin 1", inUse);
    Prefs::SetInt(keys::currentbox, 1);
  }
}

}  // namespace game
