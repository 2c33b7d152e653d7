/*
 * Counts made cubes and collected items against the level's target cells and decides when the
 * level is won or has run out of steps. OnTargetMade leads into DealIfTargetSize, which lowers one
 * count, may open a first-time tip, and starts the success once no count is left. A tip sets
 * holdon and parks the win in su until HoldOnSuccess resumes it. ModeStep handles the failure
 * side, and OnSessionEnd clears the flags that would leak into the next session.
 */
#include "game/level/LevelWork.h"

#include "engine/runtime/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "game/app/AudioManager.h"
#include "game/app/EffectManager.h"
#include "game/app/EffectManagerFly.h"
#include "game/core/CellBox.h"
#include "game/core/GameManager.h"
#include "game/core/LevelPiece.h"
#include "game/level/HighLightTarget.h"
#include "game/level/LevelBuilder.h"
#include "game/level/LevelData.h"
#include "game/level/LevelResults.h"
#include "game/level/TargetCell.h"
#include "game/meta/Keys.h"
#include "game/meta/Prefs.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace game {

namespace {

void SetActive(const eng::ObjectRef& o, bool on) {
  if (eng::GameObject* g = o.Get()) g->SetActive(on);
}

// Null covers both a missing tip object and one that cannot show now, so callers need a single
// test before they hold the game for a tip.
HighLightTarget* TipThatCanShow(GameManager& gm) {
  HighLightTarget* tip = gm.highLightTarget.Get();
  return tip && tip->CanShow() ? tip : nullptr;
}

nlohmann::json Vec(const glm::vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }

}  // namespace

// One call lowers at most one cell by 1, then tests all the cells. With targets 32x1 and 64x2, a
// 32 brings the first to 0 while the second still keeps the level open.
void LevelWork::DealIfTargetSize(GameManager& gm, int size, eng::Transform& starttr) {
  if (gm.lockToSuccess) return;
  auto first = std::find_if(gm.targetCellList.begin(), gm.targetCellList.end(), [size](const eng::Ref<TargetCell>& c) {
    return c.Get() && c.Get()->size == size;
  });
  if (first != gm.targetCellList.end() && first->Get()->count >= 1) {
    TargetCell& cell = *first->Get();
    FlyToCell(gm, cell, size, starttr);
    cell.count -= 1;
    HighLightTarget* tip = TipThatCanShow(gm);
    // Shown once per store, since wcmb1 is set before the tip opens. The holdon set here also
    // stops the success below when this was the last open target.
    if (tip && Prefs::GetInt(keys::wcmb1) == 0 && cell.count == 0) {
      Prefs::SetInt(keys::wcmb1, 1);
      tip->OutSetTip(cell.transform(), "太厉害了！达成一个目标。", false);
      gm.holdon = true;
      gm.canShoot = false;
    }
  }
  const bool anyLeft = std::any_of(gm.targetCellList.begin(), gm.targetCellList.end(),
                                   [](const eng::Ref<TargetCell>& c) { return c.Get() && c.Get()->count != 0; });
  // With no cells at all, anyLeft is false as well, so the empty list is tested separately;
  // otherwise a level without targets would be won by the first cube.
  if (anyLeft || gm.targetCellList.empty()) return;

  if (gm.levelfailed || gm.lockToSuccess) return;
  // Set before the holdon test, so a win reached while a tip is open stays recorded in su.
  gm.su = true;
  if (gm.holdon) return;
  HighLightTarget* tip = TipThatCanShow(gm);
  eng::GameObject* steps = gm.stepposs.Get();
  // The success starts at once when the steps tip was already shown or has nothing to appear on or
  // point at. Holding the game without a tip would leave the success waiting.
  if (Prefs::GetInt(keys::sybs) != 0 || !tip || !steps) {
    StartSuccess(gm);
    return;
  }
  Prefs::SetInt(keys::sybs, 1);
  gm.holdon = true;
  tip->OutSetTip(steps->transform(), "剩余步数越多，奖励越丰厚呦~", false);
  gm.canShoot = false;
}

void LevelWork::FlyToCell(GameManager& gm, TargetCell& cell, int size, eng::Transform& from) {
  // The target's icon flies from the cube (or binding) to its cell, whose count shows when it lands.
  const eng::Camera* cam = gm.cam.Get();
  eng::GameObject* parent = gm.levFlyParent.Get();
  // Without a camera or a parent for the icon no flight can run, so the cell is redrawn directly
  // instead of on landing.
  if (!cam || !parent) {
    cell.Reflash();
    return;
  }
  EffectManagerFly::Instance(world()).ShowAwardEffect(cell.gameObject().ref(), cam->WorldToScreenPoint(from.position()),
                                                      cell.transform().position(), parent->transform(),
                                                      "LevelFly/" + std::to_string(size), -1, 1);
}

// Both flags are cleared before the start, so the held win is used up and the game no longer
// counts as held.
void LevelWork::HoldOnSuccess(GameManager& gm) {
  gm.holdon = false;
  gm.su = false;
  StartSuccess(gm);
}

void LevelWork::StartSuccess(GameManager& gm) {
  // The lock makes DealIfTargetSize return at its first line, so cubes made during the success
  // sequence neither lower a count nor start a second success.
  gm.lockToSuccess = true;
  SetActive(gm.aimLine, false);
  if (EffectManager::instance) EffectManager::instance->ShowPart();
  if (AudioManager::instance) AudioManager::instance->OnSuccess();
  if (LevelResults* r = results.Get()) r->OnLevelSuccess();
}

// The first body at or above toleranceRate settles the answer. Children without a Rigidbody are
// passed over, and a missing container counts as settled.
bool LevelWork::CheckAllStopLevel(GameManager& gm) {
  gm.allstop = true;
  if (eng::GameObject* holder = gm.netCellTransform.Get()) {
    for (eng::Transform* child : holder->transform().children()) {
      const eng::Rigidbody* body = child->gameObject().GetComponent<eng::Rigidbody>();
      if (body && glm::length(body->velocity()) >= gm.toleranceRate) {
        gm.allstop = false;
        return false;
      }
    }
  }
  return gm.allstop;
}

void LevelWork::ModeStep(GameManager& gm) {
  if (!gm.levelMode) return;
  // The cheap allBoxStop test comes first, so the bodies are walked only after it holds. Note that
  // allstop is refreshed by that walk, even while steps remain.
  if (gm.allBoxStop && CheckAllStopLevel(gm) && gm.stepCount <= 0) {
    // Cleared before the failure is shown, so the next ModeStep does not show it again unless
    // allBoxStop is set anew.
    gm.allBoxStop = false;
    if (LevelResults* r = results.Get()) r->RealFailedShow();
  }
}

void LevelWork::OnSessionEnd(GameManager& gm) {
  CancelInvoke();
  StopAllRoutines();
  gm.allBoxStop = false;
  gm.holdon = false;
  gm.su = false;
  // A tip open when the session ends would stay over the next screen.
  if (HighLightTarget* tip = gm.highLightTarget.Get(); tip && tip->showing()) SetActive(tip->panel, false);
}

void LevelWork::Report(const GameManager& gm, nlohmann::json& out) const {
  const int count = gm.levelData ? static_cast<int>(gm.levelData->levelData.size()) : 0;
  out["mlevel"] = Prefs::GetInt(keys::mlevel);
  out["levels"] = count;
  out["number"] = LevelBuilder::LevelNumber(Prefs::GetInt(keys::mlevel), count);
  out["steps"] = gm.stepCount;
  nlohmann::json targets = nlohmann::json::array();
  for (const eng::Ref<TargetCell>& ref : gm.targetCellList) {
    if (const TargetCell* c = ref.Get()) {
      // "met" follows the tick, not the count: while the last icon is still flying, count can be 0
      // with met false.
      const eng::GameObject* tick = c->right.Get();
      targets.push_back({{"size", c->size}, {"count", c->count}, {"picture", c->picture},
                         {"met", tick && tick->activeSelf()}});
    }
  }
  out["targets"] = targets;
  out["excString"] = gm.excString;
  out["flags"] = {{"levelsuccess", gm.levelsuccess}, {"levelfailed", gm.levelfailed},
                  {"lockToSuccess", gm.lockToSuccess}, {"holdon", gm.holdon}, {"su", gm.su},
                  {"allBoxStop", gm.allBoxStop}, {"cannnnn", gm.cannnnn}};
  if (const HighLightTarget* tip = gm.highLightTarget.Get()) out["tip"] = tip->showing() ? tip->tip() : "";

  nlohmann::json obstacles = nlohmann::json::array();
  nlohmann::json bindings = nlohmann::json::array();
  if (const eng::GameObject* pool = gm.shootPool.Get()) {
    for (const eng::Transform* t : pool->transform().children()) {
      const eng::GameObject& o = t->gameObject();
      if (o.destroyed()) continue;
      nlohmann::json entry{{"position", Vec(o.transform().position())}, {"scale", o.transform().localScale().x}};
      // LevelPiece is tested before CellBox, so an object carrying both is listed once, as a
      // piece.
      if (const LevelPiece* piece = o.GetComponent<LevelPiece>()) {
        entry["kind"] = piece->kind();
        piece->Report(entry);
        // The string_view makes this a comparison of characters; comparing the raw pointers would
        // depend on where the literals are stored.
        const bool loose = std::string_view(piece->kind()) == "KunBangItem";
        (loose ? bindings : obstacles).push_back(entry);
      } else if (const CellBox* c = o.GetComponent<CellBox>(); c && c->haveKunBang) {
        entry["kind"] = "CellBox";
        entry["value"] = c->id;
        entry["label"] = o.tag();
        bindings.push_back(entry);
      }
    }
  }
  out["obstacles"] = obstacles;
  out["bindings"] = bindings;
}

}  // namespace game
