#include "game/meta/ShopManager.h"

#include "game/meta/Keys.h"
#include "game/meta/Prefs.h"

namespace game {

void ShopManager::OnSceneLoaded() {
  if (Prefs::HasKey(keys::currentbox)) return;
  Prefs::SetInt(keys::currentbox, 1);
  Prefs::SetInt(keys::skin, 1, 1);
  const int count = static_cast<int>(path.size());
  for (int n = 2; n <= count + 1; ++n) Prefs::SetInt(keys::skin, n, 0);
}

}  // namespace game
