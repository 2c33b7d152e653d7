#include "game/meta/MapManager.h"

#include "game/meta/Keys.h"
#include "game/meta/Prefs.h"

#include <algorithm>

namespace game {

void MapManager::OnSceneLoaded() {
  if (!Prefs::HasKey(keys::unlockMap, 0)) {
    for (int n = 1; n < kMapKeys; ++n) Prefs::SetInt(keys::unlockMap, n, 0);
  }
  if (!Prefs::HasKey(keys::buildMap, 0)) {
    for (int n = 0; n < kMapKeys; ++n) Prefs::SetInt(keys::buildMap, n, 0);
  }
  Prefs::SetInt(keys::unlockMap, 0, 1);
  currentSelect = Prefs::GetInt(keys::currentMap);
}

void MapManager::InGameDealSource(int source) {
  if (currentSelect <= 1 || tiyanNow) return;
  Prefs::Add(keys::buildMap, currentSelect - 1, source);
}

int MapManager::BuildShowCount(int points, int target, int fence, int parts) {
  if (target <= 0 || parts <= 0) return 0;
  const double share = static_cast<double>(points) / target;
  const int k = std::min(share, 1.0) <= 0.2 ? static_cast<int>(share / 0.2 * fence)
                                            : fence + static_cast<int>(share * 0.8 * (parts - fence));
  return std::clamp(k, 0, parts);
}

}  // namespace game
