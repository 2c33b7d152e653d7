#include "game/app/ModeManager.h"

#include "engine/runtime/World.h"
#include "engine/services/DesktopHaptics.h"
#include "engine/services/Haptics.h"
#include "game/meta/Keys.h"
#include "game/meta/Prefs.h"

#include <spdlog/spdlog.h>

namespace game {

namespace {
eng::Haptics* g_bound = nullptr;
}

void ModeManager::BindHaptics(eng::Haptics* haptics) { g_bound = haptics; }

eng::Haptics* ModeManager::Output() {
  if (g_bound) return g_bound;
  if (!triedOwn_) {
    triedOwn_ = true;
    if (!world().headless()) ownHaptics_ = std::make_unique<eng::DesktopHaptics>();
  }
  return ownHaptics_.get();
}

void ModeManager::HapTic(int h) {
  if (Prefs::GetInt(keys::haptic) != 1) return;
  if (eng::Haptics* out = Output()) out->Pulse(eng::Haptics::StrengthOf(h));
  else spdlog::debug("haptic pulse {} (no output)", h);
}

}  // namespace game
