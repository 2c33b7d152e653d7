/*
 * Advances the red line's alpha, then looks for a crowded launcher end, with its progress kept in
 * GameManager fields rather than in the component. A check that succeeds sets `fullOver`, so the
 * flash starts on the next step, and `onover`, which makes later steps skip the check while it
 * stays set. The session end cancels the delayed offer and puts the flash back to its start.
 */
#include "game/core/RedLineWatch.h"

#include "engine/render/MeshRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/core/CellBox.h"
#include "game/core/GameManager.h"
#include "game/props/PropManager.h"

#include <nlohmann/json.hpp>

namespace game {

void RedLineWatch::RedLineStep(GameManager& gm) {
  // Runs ahead of the early return: CheckRescue sets `fullOver` and `onover` together, so a flash
  // placed below it would not play.
  if (gm.fullOver && !gm.levelMode && !gm.matchMode && !gm.oneSceneMode) Flash(gm, time().deltaTime);
  if (gm.onover || gm.overrrr) return;
  CheckRescue(gm);
}

// A rise takes 0.8 / 2.5 = 0.32 s and a fall 0.8 / 2 = 0.4 s, so three flashes last about 2.2 s. A
// flash is counted when its fall reaches 0, so the line is at alpha 0 when `fullOver` clears.
void RedLineWatch::Flash(GameManager& gm, float dt) {
  if (!gm.upRedNum) {
    gm.flashRedLineNum += 2.5f * dt;
    if (gm.flashRedLineNum >= kFlashTop) {
      gm.flashRedLineNum = kFlashTop;
      gm.upRedNum = true;
    }
  } else {
    gm.flashRedLineNum -= 2.0f * dt;
    if (gm.flashRedLineNum <= 0.0f) {
      gm.flashRedLineNum = 0.0f;
      gm.upRedNum = false;
      gm.fullIndex += 1;
      if (gm.fullIndex >= kFlashes) {
        gm.fullOver = false;
        gm.fullIndex = 0;
      }
    }
  }
  ShowAlpha(gm);
}

void RedLineWatch::ShowAlpha(GameManager& gm) {
  // The flash keeps its colour and takes the alpha; a headless world has nothing that draws it.
  eng::GameObject* flash = gm.flashRedLine.Get();
  if (eng::MeshRenderer* mr = flash ? flash->GetComponent<eng::MeshRenderer>() : nullptr) {
    mr->material().colour.a = gm.flashRedLineNum;
  }
}

bool RedLineWatch::DealMayBeFull(GameManager& gm) {
  gm.maybeFull = false;
  const eng::GameObject* pool = gm.shootPool.Get();
  if (!pool) return false;
  int count = 0;
  for (const eng::Transform* child : pool->transform().children()) {
    if (child->localPosition().z < kZoneZ) continue;
    const CellBox* c = child->gameObject().GetComponent<CellBox>();
    // Children without a CellBox and dying cubes do not count here, though they do count toward
    // the pool size in CheckRescue.
    if (!c || c->die || child->gameObject().destroyed()) continue;
    if (++count >= 2) {
      gm.maybeFull = true;
      break;
    }
  }
  return gm.maybeFull;
}

void RedLineWatch::CheckRescue(GameManager& gm) {
  DealMayBeFull(gm);
  const eng::GameObject* pool = gm.shootPool.Get();
  const PropManager* props = gm.propManager.Get();
  const bool crowded = pool && pool->transform().childCount() >= static_cast<std::size_t>(kCrowdedPool);
  if (!crowded || !gm.maybeFull || gm.totolTime <= kLongGame || gm.currentSource < kGoodScore) return;
  // An offer flying in only postpones the rescue: no flag has changed yet, so the next step tries
  // again.
  if ((props && props->flyinnow) || gm.thisFullTurnOver) return;
  gm.fullOver = true;
  gm.thisFullTurnOver = true;
  const eng::Ref<GameManager> ref(&gm);
  Invoke(GameManager::kTriggrtFull, 0.2f, [ref] {
    if (GameManager* g = ref.Get()) g->TriggrtFull();
  });
  gm.onover = true;
}

void RedLineWatch::OnSessionEnd(GameManager& gm) {
  // The rescue of the old session neither opens nor stays marked open, and its flash stops.
  CancelInvoke();
  gm.thisFullTurnOver = false;
  gm.fullOver = false;
  gm.upRedNum = false;
  gm.fullIndex = 0;
  gm.flashRedLineNum = 0.0f;
  // With `fullOver` false Flash no longer runs, so the zero must reach the material from here.
  ShowAlpha(gm);
}

void RedLineWatch::Report(const GameManager& gm, nlohmann::json& out) const {
  out = {{"fullOver", gm.fullOver},
         {"fullIndex", gm.fullIndex},
         {"flashRedLineNum", gm.flashRedLineNum},
         {"upRedNum", gm.upRedNum},
         {"maybeFull", gm.maybeFull},
         {"onover", gm.onover},
         {"thisFullTurnOver", gm.thisFullTurnOver},
         {"rescuePending", IsInvoking(GameManager::kTriggrtFull)}};
}

}  // namespace game
