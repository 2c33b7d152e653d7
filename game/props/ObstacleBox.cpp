/*
 * Gives obstacles their scaling, hit cool-down and removal. A subclass calls BeginHit first in its
 * reaction; Update later clears the hit, and also destroys the object once Remove has scaled it
 * down.
 */
#include "game/props/ObstacleBox.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameManager.h"
#include "engine/render/Look.h"

#include <nlohmann/json.hpp>

namespace game {

void ObstacleBox::DoBig(float size, float seconds) {
  // A grow still running would undo a removal that is set at once.
  eng::tween::Kill(gameObject().ref());
  eng::tween::Scale(transform(), size, seconds);
}

float ObstacleBox::DealSize(int value) const { return GameManager::DealSize(value, baseSize, sizeRatio); }

int ObstacleBox::MathfDeal(int value) { return GameManager::MathfDeal(value); }

void ObstacleBox::Update() {
  // Remove sets 0.1, below this limit, while a 2 is scaled to 1.825 and stays well above it.
  if (transform().localScale().x < 0.2f) {
    world().Destroy(gameObject());
    return;
  }
  if (!hit) return;
  coldtime -= time().deltaTime;
  if (coldtime <= 0.0f) {
    hit = false;
    // Restored before the hook, so an override finds the obstacle ready for the next hit. With
    // 0.05 s and frames of 0.02 s, the third frame ends the cool-down.
    coldtime = coolDown_;
    OnCooledDown();
  }
}

bool ObstacleBox::BeginHit() {
  if (hit) return false;
  hit = true;
  return true;
}

void ObstacleBox::SetTexture(std::string_view path) {
  if (eng::Look* look = gameObject().GetComponent<eng::Look>()) look->texture = std::string(path);
}

void ObstacleBox::Flash() {
  if (GameManager* gm = Controller()) gm->OutShowParticales(transform());
}

GameManager* ObstacleBox::Controller() { return GameManager::instance; }

void ObstacleBox::Report(nlohmann::json& out) const {
  out["label"] = gameObject().tag();
  out["hit"] = hit;
}

}  // namespace game
