#include "game/app/ModeManager.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/services/DesktopHaptics.h"
#include "engine/services/Haptics.h"
#include "game/app/EffectManager.h"
#include "game/core/GameManager.h"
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

void ModeManager::OnSceneLoaded() {
  BindInstance();
  if (EffectManager::instance) EffectManager::instance->RandomOneColor(Prefs::GetInt("currentMap"));
}

void ModeManager::OnClickStartNormal() {
  if (eng::GameObject* red = redline.Get()) red->SetActive(true);
  if (GameManager* gm = GameManager::instance) gm->levelMode = false;
  SetWaterModeAndMatchMode(0, false);
}

void ModeManager::OnClickStart50() {
  if (eng::GameObject* red = redline.Get()) red->SetActive(true);
  if (GameManager* gm = GameManager::instance) gm->levelMode = false;
  SetWaterModeAndMatchMode(50, false);
}

void ModeManager::SetWaterModeAndMatchMode(int count, bool match) {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  gm->oneSceneMode = false;
  gm->matchMode = match;
  gm->waterCount = count;
  gm->waterMode = count != 0;
  gm->ResetLevel(false, true);
  if (eng::GameObject* aim = gm->aimLine.Get()) aim->SetActive(false);
}

void ModeManager::HapTic(int h) {
  if (Prefs::GetInt(keys::haptic) != 1) return;
  if (eng::Haptics* out = Output()) out->Pulse(eng::Haptics::StrengthOf(h));
  else spdlog::debug("haptic pulse {} (no output)", h);
}

}  // namespace game
