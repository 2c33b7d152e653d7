// Session lifecycle of the play scene: the scene-load step, session start and reset, the per-frame step,
// template quality by frame rate, camera sizing, restart, leaving to the menu and the first-merge tip.
#include "game/core/GameManager.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Look.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Text.h"
#include "game/app/AdFunctionScript.h"
#include "game/app/Device.h"
#include "game/app/EffectManager.h"
#include "game/app/FPSDisplay.h"
#include "game/app/UIManager.h"
#include "game/app/WhichIsBatter.h"
#include "game/core/CellBox.h"
#include "game/core/Wobble.h"
#include "game/level/HighLightTarget.h"
#include "game/level/LevelBuilder.h"
#include "game/level/ListPosition.h"
#include "game/meta/Prefs.h"
#include "game/props/ClearCard.h"
#include "game/props/OpeningSkills.h"
#include "game/props/PropLauncher.h"
#include "game/props/PropManager.h"

#include <fmt/format.h>
#include <glm/common.hpp>
#include <spdlog/spdlog.h>

#include <cmath>

namespace game {

void GameManager::OnSceneLoaded() {
  world().clock().targetFrameRate = 64;
  BindInstance();
  cellBoxPrefab = cellBoxPrefab_High;

  if (!Prefs::HasKey("bestsource")) {
    Prefs::SetInt("bestsource", 0);
    Prefs::SetInt("currentsource", 0);
  }
  if (!Prefs::HasKey("totolsource")) Prefs::SetInt("totolsource", 0);
  if (!Prefs::HasKey("bestsourceHD")) {
    Prefs::SetInt("bestsourceHD", 0);
    // A new player's level guide starts here once level mode exists.
  }
  Prefs::SetInt("currentsource", 0);

  if (!uIManager) uIManager = gameObject().GetComponent<UIManager>();
  const std::string gold = std::to_string(Prefs::GetInt("gold"));
  SetTextOf(goldText, gold);
  SetTextOf(goldTextInLevel, gold);
  SetActiveOf(adminBtn, admin);
  sceneLoaded_ = true;
}

// ---- session start ----

void GameManager::StartInit() {
  SetPiFuPath();
  playStarted_ = false;

  if (levelMode) {
    if (WhichIsBatter::instance && WhichIsBatter::instance->whichOnes == whichOne::chooseOne) {
      SetActiveOf(levelWanBtn, true);
    }
    levelsuccess = false;
    levelfailed = false;
    if (ListPosition* lists = listPosition.Get()) lists->ClearAll();
    DestroyChildren(AimContenct);
    SpawnCubeByData();
  }

  ResetDefaultValue();

  const int jiesuo5 = Prefs::GetInt("jiesuo5");
  const bool endlessOrWater = !levelMode && !matchMode && !oneSceneMode;
  ShowSessionTexts();
  if (matchMode) matchgameOver = false;
  else if (!levelMode && jiesuo5 == 3) ShowFirstUnlockSkill();  // skills unlock with the third finished game

  // From the third finished game on, the opening skill panel opens play when it is left; until a part
  // takes that over, play starts as without a skill.
  // subsystem hook: TakesOverStart
  if (jiesuo5 >= 3 && endlessOrWater && hooks.TakesOverStart(*this)) return;
  StartPlay();
}

void GameManager::ShowSessionTexts() {
  if (matchMode) {
    SetTextOf(currentSelfSourceText, std::to_string(currentSource));
  } else if (levelMode) {
    SetTextOf(shootCountText, "");
  } else {
    SetTextOf(currentSourceText, fmt::format("{0}<size=30>分</size>", currentSource));
    SetTextOf(bestSourceText, waterMode ? fmt::format("<color=#FF0000>最佳:{0}</color>", bestSource)
                                        : fmt::format("<color=#FFE900>最佳:{0}</color>", bestSource));
    SetTextOf(shootCountText, fmt::format("已发射{0}次", shootCount));
  }
}

void GameManager::StartPlay() {
  playStarted_ = true;
  const bool projectile = waterMode && !levelMode && !matchMode && !oneSceneMode;
  // With no volley part the projectile game starts as an endless one.
  if (projectile && RandomInitShoot()) {
    SetActiveOf(nextTextObj, false);
    return;
  }
  startwater = false;
  SetTextOf(buttomText, "按住并左右滑动来瞄准");
  Invoke(kLinkLoadRandomBox, 0.5f, [this] { LinkLoadRandomBox(); });
  Invoke(kSetQuitBtn, 1.0f, [this] { SetQuitBtn(); });
}

bool GameManager::RandomInitShoot() {
  // subsystem hook: StartVolley
  return hooks.StartVolley(*this);
}

void GameManager::SkillAdBackSpickd() {
  auto occupied = [](const eng::ObjectRef& parent) {
    const eng::GameObject* p = parent.Get();
    if (!p) return false;
    for (const eng::Transform* c : p->transform().children()) {
      if (!c->gameObject().destroyed()) return true;
    }
    return false;
  };
  // Once per game: a late reward or a second route of the same choice finds play already started.
  if (playStarted_ || occupied(firePoint2) || occupied(shootPool)) return;
  if (world().scheduler().IsRunning(volleyRoutine) || IsInvoking(kLinkLoadRandomBox)) return;
  StartPlay();
}

void GameManager::CaeckAdErrorWaterMode() {
  if (AdFunctionScript::Instance && AdFunctionScript::Instance->neterror) SkillAdBackSpickd();
}

void GameManager::SpawnCubeByData() { LevelBuilder::SpawnCubeByData(*this); }

void GameManager::ResetDefaultValue() {
  baseSize = 2.5f;
  small = 1.0f;
  lvTime = 0.0f;
  tanli = 1.0f;
  jiacheng = 1.0f;
  lowerFPS = 200.0f;
  life = 1;
  mixashootCount = 0;
  ov = onover = jiujiTime = overrrr = false;
  times = 1;
  canskill = true;
  jiachengSource = 0.0f;
  continuousCount = 0;
  stopCheckCell = false;
  totolTime = 0.0f;
  stopCheckTime = 10.0f;
  SetActiveOf(quitBtn, false);
  allCellBoxList.clear();
  selfquit = false;
  inGame = true;
  currenLeftTime = matchTime;
  lose = enemylose = false;
  shootCount = 0;
  currentMax = 0;
  currentcoidtime = coldtime;
  lockToSuccess = false;
  SetCamSize(0);
  skb_small = skb_jiacheng = skb_tanli = dealBtnGold = false;
  SetTextOf(btnsSHowText, "额外+???");
  if (AdFunctionScript::Instance) {
    AdFunctionScript::Instance->LoadFullScreenVideoAdV();
    AdFunctionScript::Instance->LoadExpressFullScreenAdV();
  }
  strListCurrent = strListLow;
  if (eng::Look* l = poolMat.Get(); l && !matsPool.empty()) l->material = matsPool[0];
  SetActiveOf(lianxuObj, false);
  if (!levelMode) {
    currentSource = waterMode ? 0 : Prefs::GetInt("currentsource");
    bestSource = Prefs::GetInt(waterMode ? "bestsourceHD" : "bestsource");
  }
  changecam = true;
  if (PropManager* p = propManager.Get()) p->ResetAready();
  SetActiveOf(tipTextButtom, true);
  DestroyChildren(effectPool);
  sessionLog.Clear();
  if (levelMode) {
    nextIndex = MathfDeal(std::stoi(DealWitchCubeToGiveExclude(Prefs::GetInt("mlevel"), times, excString))) - 1;
  } else {
    nextIndex = DealWitchCubeToGive();
  }
}

// ---- per-frame step ----

void GameManager::Update() {
  if (!inGame) return;
  const float dt = time().deltaTime;

  if (!stopCheckCell) {
    AutoCellBox();
    stopCheckTime -= dt;
    if (stopCheckTime <= 0.0f) {
      stopCheckTime = 10.0f;
      stopCheckCell = true;
    }
  }
  if (skillColding) {
    jinengcoldTime -= dt;
    if (jinengcoldTime <= 0.0f) {
      jinengcoldTime = 1.0f;
      skillColding = false;
    }
  }
  if (iscold) {
    currentcoidtime -= dt;
    if (currentcoidtime <= 0.0f) {
      iscold = false;
      currentcoidtime = coldtime;
    }
  }

  if (startwater) {
    if (eng::Camera* c = cam.Get()) {
      c->orthographicSize = glm::mix(c->orthographicSize, static_cast<float>(waterCamSize), 2.0f * dt);
    }
  } else {
    DealControl();
    DealFullOver();
    if (changecam) UpdateCamera();
  }

  if (levelMode) lvTime += dt;
  // The two-scene match check or the same-scene turn control, then the level work.
  // subsystem hook: ModeStep
  hooks.ModeStep(*this);

  totolTime += time().unscaledDeltaTime;
  UpdateWobble();
}

void GameManager::UpdateCamera() {
  eng::Camera* c = cam.Get();
  if (!c) return;
  float height = 39.9f;
  float target = camsizef;
  if (matchMode && sync) {
    height = 46.0f;
    target = camsizef + 3.5f;
  } else if (oneSceneMode) {
    height = sameCamyPos;
    target = sameCamSize;
  }
  eng::Transform& t = c->transform();
  glm::vec3 p = t.localPosition();
  p.y = height;
  t.SetLocalPosition(p);
  c->orthographicSize = glm::mix(c->orthographicSize, target, 2.0f * time().deltaTime);
  if (std::abs(c->orthographicSize - target) < 0.1f) changecam = false;
}

void GameManager::UpdateWobble() {
  const std::size_t n = allCellBoxList.size();
  const std::size_t first = n > 15 ? n - 15 : 0;
  for (std::size_t i = first; i < n; ++i) {
    CellBox* c = allCellBoxList[i].Get();
    if (c && c->wobbleMesh) c->wobbleMesh->outCanWobble = true;
  }
}

// ---- template quality ----

void GameManager::AutoCellBox() {
  checkFPSTimer -= time().deltaTime;
  if (checkFPSTimer > 0.0f) return;
  checkFPSTimer = 0.5f;
  // A meter that has not measured a frame yet has no rate; its 0 is not a slow device.
  const FPSDisplay* meter = fPS.Get();
  if (meter && meter->measured()) lowerFPS = std::min(lowerFPS, meter->fps());
  cellBoxPrefab = TemplateFor(QualityFor(lowerFPS));
}

CubeQuality GameManager::QualityFor(float fps) {
  if (fps >= 40.0f) return CubeQuality::High;
  if (fps >= 24.0f) return CubeQuality::Mid;
  if (fps >= 15.0f) return CubeQuality::Low;
  return CubeQuality::VeryLow;
}

const std::string& GameManager::TemplateFor(CubeQuality q) const {
  switch (q) {
    case CubeQuality::High: return cellBoxPrefab_High;
    case CubeQuality::Mid: return cellBoxPrefab_Mid;
    case CubeQuality::Low: return cellBoxPrefab_Low;
    case CubeQuality::VeryLow: break;
  }
  return cellBoxPrefab_VeryLow;
}

// ---- camera ----

float GameManager::CamBase(int max) {
  if (max <= 500) return 23.0f;
  if (max <= 512) return 24.0f;
  if (max <= 1024) return 25.0f;
  if (max <= 2048) return 25.5f;
  if (max <= 4096) return 26.0f;
  if (max <= 8192) return 26.5f;
  return 27.0f;
}

float GameManager::DeviceCamSize() const {
  if (!Device::instance) return 0.0f;
  switch (Device::instance->screenClass()) {
    case 2: return -1.6f;
    case 3: return -1.5f;
    default: return 0.0f;
  }
}

void GameManager::SetCamSize(int max) {
  camsizef = DeviceCamSize() + CamBase(max);
  changecam = true;
}

// ---- restart and leaving ----

void GameManager::ResetLevel(bool gameover, bool outin) {
  StopSessionWork();
  if (!gameover) {
    if (UIManager* ui = uIManager.Get()) ui->ClosePause();
  }
  SetActiveOf(sk_1, false);
  SetActiveOf(sk_2, false);
  SetActiveOf(sk_3, false);
  SetActiveOf(tipTextButtom, true);
  ShowAimLine(false);
  SetTextOf(buttomText, "");
  Prefs::SetInt("currentsource", 0);
  jiujiTime = false;
  if (eng::GameObject* w = WanNow.Get()) world().Destroy(w);
  if (eng::GameObject* b = BoxNow.Get()) world().Destroy(b);
  if (outin) StartInit();
  else DestroyPart(false, 0.04f);
  if (EffectManager::instance) EffectManager::instance->RandomOneColor(Prefs::GetInt("currentMap"));
}

void GameManager::ClearSceneWhenBackToMenu() {
  StopSessionWork();
  DestroyPart(true, 0.0f);
}

void GameManager::StopSessionWork() {
  // The controller's own: the first load and the quit button of a start, the readiness step, the first-merge
  // tip, the multiplier pulse, the prop fly-in of a big merge, the aimed hop, the board sweep. Without this
  // a refill pending at a restart put a second cube on the launcher, and a sweep left behind restarted a
  // game behind the menu. A sweep cut short still clears the board, at once and without its new game.
  const bool sweepCut = sweeping();
  CancelInvoke();
  StopAllRoutines();
  if (sweepCut) DestroyChildren(shootPool);
  currentFlySize = 0;  // its fly-in was just cancelled
  // subsystem hook: OnSessionEnd
  hooks.OnSessionEnd(*this);
}

void GameManager::SetQuitBtn() { SetActiveOf(quitBtn, true); }

void GameManager::LinkLoadRandomBox() { LoadRandomBox(false); }

void GameManager::SetOver() { matchgameOver = true; }

// ---- first-merge tip ----

void GameManager::ShowTeachOne() { StartRoutine(ShowTeachOneRoutine()); }

eng::Routine GameManager::ShowTeachOneRoutine() {
  auto shouldShow = [this] {
    return Prefs::GetInt("inlevel") == 1 && Prefs::GetInt("tshcgd") == 0 && cannnnn;
  };
  // The tip locks the launcher and its close gives it back, so the launcher is only locked for a tip that
  // can open. It points at a cube of the waiting value, or, when there is none, at the waiting cube itself.
  auto anchor = [this]() -> eng::GameObject* {
    const HighLightTarget* tip = highLightTarget.Get();
    if (!tip || !tip->CanShow()) return nullptr;
    if (eng::GameObject* same = GetOneOkTarget()) return same;
    return BoxNow.Get();
  };
  co_await eng::WaitSeconds{0.1f};
  bool locked = false;
  if (shouldShow() && anchor()) {
    canShoot = false;
    ShowAimLine(false);
    locked = true;
  }
  co_await eng::WaitSeconds{0.1f};
  if (eng::GameObject* at = shouldShow() ? anchor() : nullptr) {
    highLightTarget->OutSetTip(at->transform(), "去撞击相同数字的方块，会合成一个更大的方块。", true);
    Prefs::SetInt("tshcgd", 1);
  } else if (locked) {
    canShoot = true;  // the waiting cube is gone: nothing to point at
  }
}

eng::GameObject* GameManager::GetOneOkTarget() const {
  const CellBox* now = cellBoxNow.Get();
  eng::GameObject* pool = shootPool.Get();
  if (!now || !pool) return nullptr;
  for (eng::Transform* child : pool->transform().children()) {
    const CellBox* c = child->gameObject().GetComponent<CellBox>();
    if (c && !child->gameObject().destroyed() && c->id == now->id) return &child->gameObject();
  }
  return nullptr;
}

// ---- operations whose work belongs to session parts ----

void GameManager::DealIfTargetSize(int value, eng::Transform& cube) {
  // subsystem hook: OnTargetMade
  hooks.OnTargetMade(*this, value, cube);
}

void GameManager::OnGameOver() {
  // subsystem hook: OnRedLine
  if (!hooks.OnRedLine(*this)) spdlog::info("red line crossed");
}

void GameManager::RealOver() {
  // subsystem hook: OnFinalEnd
  if (!hooks.OnFinalEnd(*this)) spdlog::info("game over");
}

void GameManager::Alive() {
  ov = false;
  // subsystem hook: OnRevive
  if (!hooks.OnRevive(*this)) canShoot = true;
}

void GameManager::More5StepsAdBack() {
  // subsystem hook: More5StepsAdBack
  hooks.More5StepsAdBack(*this);
}

void GameManager::AdBackAddGold() {
  // subsystem hook: AdBackAddGold
  hooks.AdBackAddGold(*this);
}

void GameManager::ChangeBoxToWanNeng1() {
  // subsystem hook: ChangeBoxToWanNeng1
  hooks.ChangeBoxToWanNeng1(*this);
}

void GameManager::DealFullOver() {
  // subsystem hook: RedLineStep
  hooks.RedLineStep(*this);
}

void GameManager::TriggrtFull() {
  fullOver = true;
  if (PropManager* p = propManager.Get()) p->TriggerFullOver();
}

void GameManager::TriggrtLife() {
  if (PropManager* p = propManager.Get()) p->TriggerLife();
}

void GameManager::TestCard(int testType) {
  if (testType == 1) Invoke(kTriggrtLife, 0.0f, [this] { TriggrtLife(); });
  else Invoke(kTriggrtFull, 0.0f, [this] { TriggrtFull(); });
}

// ---- the props' operations: thin forwards to the props' parts ----

void GameManager::ChangeBoxToBomb() {
  if (PropLauncher* p = propLauncher.Get()) p->ChangeBoxToBomb(*this);
}
void GameManager::LoadBomb() {
  if (PropLauncher* p = propLauncher.Get()) p->LoadBomb(*this);
}
void GameManager::ChangeBoxToWanNeng(bool jiuji, int count) {
  if (PropLauncher* p = propLauncher.Get()) p->ChangeBoxToWanNeng(*this, jiuji, count);
}
void GameManager::ChangeBoxToWanNeng2() {
  if (PropLauncher* p = propLauncher.Get()) p->ChangeBoxToWanNeng2(*this);
}
void GameManager::LoadWan() {
  if (PropLauncher* p = propLauncher.Get()) p->LoadWan(*this);
}
void GameManager::Clean248Card() {
  if (ClearCard* c = clearCard.Get()) c->Clean248Card(*this);
}
void GameManager::DestroyPart248() {
  if (ClearCard* c = clearCard.Get()) c->DestroyPart248(*this);
}
void GameManager::ShowFirstUnlockSkill() { SetActiveOf(tioaofu, true); }
void GameManager::ShowChooseSkillPanel() {
  if (OpeningSkills* s = openingSkills.Get()) s->ShowChooseSkillPanel(*this);
}
void GameManager::OnChooseSkill(int type) {
  if (OpeningSkills* s = openingSkills.Get()) s->OnChooseSkill(*this, type);
}
void GameManager::SkillAdBack() {
  if (OpeningSkills* s = openingSkills.Get()) s->SkillAdBack(*this);
}
void GameManager::CloseSkillPanel() {
  if (OpeningSkills* s = openingSkills.Get()) s->CloseSkillPanel(*this);
}
void GameManager::FlySkillIcon(int type) {
  if (OpeningSkills* s = openingSkills.Get()) s->FlySkillIcon(*this, type);
}
void GameManager::OutSetTip(eng::Transform& at, const std::string& text, bool worldsp) {
  if (HighLightTarget* tip = highLightTarget.Get()) tip->OutSetTip(at, text, worldsp);
}

// ---- small helpers ----

void GameManager::SetTextOf(const eng::Ref<eng::Text>& label, std::string text) {
  if (eng::Text* t = label.Get()) t->SetText(std::move(text));
}

void GameManager::SetActiveOf(const eng::ObjectRef& object, bool on) {
  if (eng::GameObject* o = object.Get()) o->SetActive(on);
}

void GameManager::ShowAimLine(bool on) { SetActiveOf(aimLine, on); }

void GameManager::DestroyChildren(const eng::ObjectRef& parent) {
  eng::GameObject* p = parent.Get();
  if (!p) return;
  const std::vector<eng::Transform*> children = p->transform().children();
  for (eng::Transform* c : children) world().Destroy(c->gameObject());
}

}  // namespace game
