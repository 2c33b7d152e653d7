/*
 * Handles hits on the add-steps cube: each counted hit takes a life, brings size, tag and face
 * into line, then adds shots to the controller's count and sends an icon to the counter.
 */
#include "game/props/AddStepBox.h"

#include "engine/runtime/World.h"
#include "engine/runtime/GameObject.h"
#include "engine/render/Camera.h"
#include "game/app/EffectManagerFly.h"
#include "game/core/GameManager.h"

#include <nlohmann/json.hpp>

namespace game {

void AddStepBox::Start() {
  DoBig(DealSize(8), 0.05f);
  gameObject().SetTag("8");
}

void AddStepBox::OnGetHitted() {
  if (!BeginHit()) return;
  lifeCount -= 1;
  int steps = 1;
  const char* icon = "SkillPrefab/Add1";
  // The count is already lowered here: the first hit takes 3 to 2, giving tag "4" and 3 steps; the
  // next takes it to 1, giving tag "2" and 2 steps.
  if (lifeCount >= 2) {
    DoBig(DealSize(4), 0.05f);
    gameObject().SetTag("4");
    SetTexture(texs[0]);
    steps = 3;
    icon = "SkillPrefab/Add3";
  } else if (lifeCount == 1) {
    DoBig(DealSize(2), 0.05f);
    gameObject().SetTag("2");
    SetTexture(texs[1]);
    steps = 2;
    icon = "SkillPrefab/Add2";
  } else {
    // Removal only scales the box down, so its transform still serves the icon below.
    Remove();
  }
  GameManager* gm = Controller();
  if (!gm) return;
  // Granted before the icon's objects are checked, so a missing camera costs only the animation.
  gm->stepCount += steps;
  gm->ShowStepCount();
  // The "+N" icon flies from the box to the step counter.
  const eng::Camera* cam = gm->cam.Get();
  const eng::GameObject* counter = gm->tarLv.Get();
  eng::GameObject* parent = gm->parLv.Get();
  if (cam && counter && parent) {
    EffectManagerFly::Instance(world()).ShowAwardEffect({}, cam->WorldToScreenPoint(transform().position()),
                                                        counter->transform().position(), parent->transform(), icon, -1, 1);
  }
}

void AddStepBox::Report(nlohmann::json& out) const {
  ObstacleBox::Report(out);
  out["lifeCount"] = lifeCount;
}

}  // namespace game
