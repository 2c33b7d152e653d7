/*
 * Runs the clear card: a press checks the game state and the stock, starts a sweep routine over
 * the controller's cube list and then takes one card. The sweep handle links the parts: it blocks
 * a second sweep from a press, and ending the session stops it.
 */
#include "game/props/ClearCard.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/app/AdFunctionScript.h"
#include "game/app/AudioManager.h"
#include "game/core/CellBox.h"
#include "game/core/GameManager.h"
#include "game/meta/Prefs.h"
#include "game/props/PropLauncher.h"
#include "game/props/PropManager.h"

#include <nlohmann/json.hpp>

namespace game {

void ClearCard::Clean248Card(GameManager& gm) {
  if (AudioManager::instance) AudioManager::instance->OnClickBtn();
  if (!PropLauncher::CubeWaits(gm) || gm.ov || gm.overrrr) return;
  const PropManager* props = gm.propManager.Get();
  const bool offerOpen = props && (props->fullovernow || props->over || props->on2048);
  // Stock is tested before `sweeping()`, so a press with no cards left can ask for the video even
  // during a sweep.
  if (Prefs::GetInt(keys::card248) <= 0) {
    if (!offerOpen && AdFunctionScript::Instance) AdFunctionScript::Instance->ShowExpressRewardAd(kVideo);
    return;
  }
  if (offerOpen || sweeping()) return;
  DestroyPart248(gm);
  {
    Prefs::Transaction together;
    Prefs::Add(keys::card248, -1);
    Prefs::Add(keys::usedao, 1);
  }
  if (PropManager* p = gm.propManager.Get()) p->ReflashText();
}

void ClearCard::DestroyPart248(GameManager& gm) {
  StopRoutine(sweep_);
  removed_ = 0;
  sweep_ = StartRoutine(Sweep(eng::Ref<GameManager>(&gm)));
}

bool ClearCard::sweeping() const { return world().scheduler().IsRunning(sweep_); }

eng::Routine ClearCard::Sweep(eng::Ref<GameManager> ref) {
  // By index, with the length read afresh at each step: cubes made meanwhile (a 4 of two 2s) go too.
  for (std::size_t i = 0;; ++i) {
    // The controller is looked up again after every wait, since it may have gone meanwhile.
    GameManager* gm = ref.Get();
    if (!gm || i >= gm->allCellBoxList.size()) break;
    CellBox* c = gm->allCellBoxList[i].Get();
    // A skipped entry takes no time; the pause comes only after a removal.
    if (!c || c->id > kLargest || c->gameObject().destroyed() || c->gameObject().CompareTag("Die")) continue;
    gm->ShowExplosionAt(c->transform().position());
    // Marked before the shrink starts, so that the cube does not merge during those 0.2 s.
    c->die = true;
    gm->DoSmallDestroy(c->gameObject(), kShrink);
    gm->HapticOnIPhone();
    ++removed_;
    co_await eng::WaitSeconds{kStep};
  }
}

void ClearCard::OnSessionEnd(GameManager& /*gm*/) { StopRoutine(sweep_); }

void ClearCard::Report(const GameManager& /*gm*/, nlohmann::json& out) const {
  out = {{"sweeping", sweeping()}, {"removed", removed_}};
}

}  // namespace game
