#include "game/core/GameOver.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimator.h"
#include "game/app/AudioManager.h"
#include "game/app/EffectManager.h"
#include "game/app/UIManager.h"
#include "game/core/CellBox.h"
#include "game/core/GameManager.h"
#include "game/core/ResultTexts.h"
#include "game/level/HighLightTarget.h"
#include "game/meta/Keys.h"
#include "game/meta/Prefs.h"
#include "game/props/PropManager.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace game {

namespace {

void SetText(const eng::Ref<eng::Text>& label, std::string text) {
  if (eng::Text* t = label.Get()) t->SetText(std::move(text));
}

void SetActive(const eng::ObjectRef& object, bool on) {
  if (eng::GameObject* o = object.Get()) o->SetActive(on);
}

void Celebrate() {
  if (AudioManager::instance) AudioManager::instance->OnSuccess();
  if (EffectManager::instance) EffectManager::instance->ShowPart();
}

bool InAliveZone(const CellBox& c) { return c.transform().position().z >= GameOver::kAliveZoneZ; }

}  // namespace

// ---- the crossing ----

bool GameOver::OnRedLine(GameManager& gm) {
  if (gm.matchMode) {
    LoseMatch(gm);
    return true;
  }
  // Level mode never ends on the line; once the results are coming or a revive is pending, further
  // contacts change nothing.
  if (gm.levelMode || gm.lockToSuccess || gm.ov) return true;
  if (HighLightTarget* tip = gm.highLightTarget.Get()) SetActive(tip->panel, false);
  gm.ov = true;
  if (gm.life <= 0) {
    gm.RealOver();
    return true;
  }
  gm.life -= 1;
  Celebrate();
  PropManager* props = gm.propManager.Get();
  if (props) props->TriggerLife();
  gm.canShoot = false;
  if (props) props->GameOverClosePoolPanel();
  return true;
}

void GameOver::LoseMatch(GameManager& gm) {
  gm.canShoot = false;
  gm.lose = true;
  if (eng::GameObject* panel = gm.losePanel.Get()) {
    panel->SetActive(true);
    const auto& children = panel->transform().children();
    if (!children.empty()) {
      if (auto* anim = children.front()->gameObject().GetComponent<eng::UiAnimator>()) anim->SetTrigger("open");
    }
  }
  SetText(gm.loseTextSource, std::to_string(gm.currentSource));
  SetText(gm.loseTextTip, "你出线了!");
}

// ---- the final end ----

bool GameOver::OnFinalEnd(GameManager& gm) {
  // Once per game outside the demo: a second end would count the game and its score twice.
  if (gm.overrrr && !gm.aiplay) return true;
  gm.autoShoot = false;
  gm.overrrr = true;
  gm.lockToSuccess = true;
  if (EffectManager::instance) EffectManager::instance->ShowPart();
  if (PropManager* props = gm.propManager.Get()) {
    props->StopAllCon();
    props->GameOverClosePoolPanel();
  }
  const eng::Ref<GameManager> ref(&gm);

  if (gm.aiplay) {
    // The demo shows no results: the board is swept and the demo plays again.
    gm.DestroyPart(true, 0.04f);
    gm.autoShoot = false;
    CancelInvoke(GameManager::kStartAIPlay);
    Invoke(GameManager::kStartAIPlay, 1.0f, [ref] {
      if (GameManager* g = ref.Get()) g->StartAIPlay();
    });
    return true;
  }

  SetText(gm.buttomText, "");
  if (AudioManager::instance) AudioManager::instance->OnSuccess();
  gm.canShoot = false;
  if (Prefs::GetInt(keys::playwjone) == 0) Prefs::SetInt(keys::playwjone, 1);
  if (gm.matchMode) {
    LoseMatch(gm);
    return true;
  }
  Prefs::Add(keys::jiesuo5, 1);
  FillResults(gm);
  StopRoutine(showGameOver_);
  showGameOver_ = StartRoutine(ShowGameOver(ref));
  return true;
}

void GameOver::FillResults(GameManager& gm) {
  const bool projectile = gm.waterMode;
  SetText(gm.gameOverShootCountText, ResultTexts::ShotsAndTime(gm.shootCount, gm.totolTime));
  SetText(gm.lianxiaoJText, ResultTexts::Bonus(gm.jiachengSource, gm.conRate));
  SetText(gm.gameOverSText, ResultTexts::Score(gm.currentSource, projectile));
  Prefs::Add(keys::totolsource, gm.currentSource);
  // Scoring raised the best during play, so a new best is a score equal to it; a game without a point is
  // no record, even on a fresh install where the best is still 0.
  const int best = Prefs::GetInt(projectile ? keys::bestsourceHD : keys::bestsource);
  StopRoutine(setShow_);
  if (gm.currentSource > 0 && gm.currentSource == best) {
    setShow_ = StartRoutine(SetShow(eng::Ref<GameManager>(&gm)));
  } else {
    SetActive(gm.highSoc, false);
  }
}

eng::Routine GameOver::SetShow(eng::Ref<GameManager> gm) {
  co_await eng::WaitRealSeconds{0.3f};
  GameManager* g = gm.Get();
  eng::GameObject* mark = g ? g->highSoc.Get() : nullptr;
  if (!mark) co_return;
  mark->SetActive(true);
  // The mark pops in when the results show it.
  if (auto* anim = mark->GetComponent<eng::UiAnimator>(); anim && anim->HasParameter("show")) anim->SetTrigger("show");
}

eng::Routine GameOver::ShowGameOver(eng::Ref<GameManager> gm) {
  co_await eng::WaitRealSeconds{1.6f};
  GameManager* g = gm.Get();
  if (!g) co_return;
  g->lockToSuccess = false;
  if (UIManager* ui = g->uIManager.Get()) ui->OnGameOver();
  co_await eng::WaitRealSeconds{1.0f};
  GoToCommont();
}

void GameOver::GoToCommont() {
  // From now on a restart from the results shows a full-screen ad.
  if (Prefs::GetInt(keys::iospj) != 1) Prefs::SetInt(keys::iospj, 1);
}

// ---- the revive ----

bool GameOver::OnRevive(GameManager& gm) {
  StopRoutine(destroyPartAlive_);
  destroyPartAlive_ = StartRoutine(DestroyPartAlive(eng::Ref<GameManager>(&gm)));
  return true;
}

eng::Routine GameOver::DestroyPartAlive(eng::Ref<GameManager> gm) {
  // Marked dying at once, so nothing in the zone merges or ends the game while the sweep waits; a marked
  // cube that has drifted out of the zone by the sweep goes too, as a dying cube would never react again.
  std::vector<eng::ObjectRef> marked;
  if (GameManager* g = gm.Get()) {
    for (const eng::Ref<CellBox>& ref : g->allCellBoxList) {
      CellBox* c = ref.Get();
      if (!c || !InAliveZone(*c)) continue;
      c->die = true;
      marked.push_back(c->gameObject().ref());
    }
  }
  co_await eng::WaitSeconds{0.4f};
  auto wasMarked = [&](const eng::GameObject& o) {
    for (const eng::ObjectRef& m : marked) {
      if (m.Get() == &o) return true;
    }
    return false;
  };
  for (std::size_t i = 0;; ++i) {
    GameManager* g = gm.Get();
    if (!g || i >= g->allCellBoxList.size()) break;
    CellBox* c = g->allCellBoxList[i].Get();
    if (!c || c->gameObject().destroyed() || c->gameObject().CompareTag("Die")) continue;
    if (!InAliveZone(*c) && !wasMarked(c->gameObject())) continue;
    c->die = true;
    g->ShowExplosionAt(c->transform().position());
    g->DoSmallDestroy(c->gameObject(), 0.2f);
    g->HapticOnIPhone();
    co_await eng::WaitSeconds{0.05f};
  }
  if (GameManager* g = gm.Get()) g->canShoot = true;
}

// ---- the end of a session, the report ----

void GameOver::OnSessionEnd(GameManager& /*gm*/) {
  StopAllRoutines();
  CancelInvoke();
}

bool GameOver::showingNewBest() const { return world().scheduler().IsRunning(setShow_); }
bool GameOver::openingResults() const { return world().scheduler().IsRunning(showGameOver_); }
bool GameOver::clearingZone() const { return world().scheduler().IsRunning(destroyPartAlive_); }

void GameOver::Report(const GameManager& gm, nlohmann::json& out) const {
  nlohmann::json running = nlohmann::json::array();
  if (showingNewBest()) running.push_back(kSetShow);
  if (openingResults()) running.push_back(kShowGameOver);
  if (clearingZone()) running.push_back(kDestroyPartAlive);
  if (IsInvoking(GameManager::kStartAIPlay)) running.push_back(GameManager::kStartAIPlay);
  const eng::GameObject* best = gm.highSoc.Get();
  out = {{"ov", gm.ov},
         {"overrrr", gm.overrrr},
         {"life", gm.life},
         {"lockToSuccess", gm.lockToSuccess},
         {"newBest", best != nullptr && best->activeSelf()},
         {"running", running}};
}

}  // namespace game
