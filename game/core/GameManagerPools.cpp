// The next cube: loading the launcher from the value pools with a preview of the cube after it, the two
// selection rules (pool tiers by the largest value made, and the level rule), the pool upgrades and the
// skin's texture prefix.
#include "game/core/GameManager.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/Look.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/tween/Tweens.h"
#include "game/app/AudioManager.h"
#include "game/core/CellBox.h"
#include "game/meta/Prefs.h"
#include "game/meta/ShopManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>

namespace game {

namespace {

// Last draw (of 0..129) that picks each pool position, per tier of the largest value made so far.
struct Tier {
  int minMax;
  std::array<int, 6> lastDraw;
};
constexpr std::array<Tier, 6> kTiers{{
    {65536, {4, 24, 54, 89, 114, 129}},
    {16384, {9, 29, 59, 94, 114, 129}},
    {4096, {9, 34, 64, 99, 119, 129}},
    {1024, {19, 44, 79, 104, 119, 129}},
    {256, {29, 64, 89, 109, 124, 129}},
    {0, {34, 64, 89, 109, 124, 129}},
}};

int ValueOf(const std::string& text) {
  try {
    return std::stoi(text);
  } catch (...) {
    return 2;
  }
}

}  // namespace

int GameManager::PoolPositionFor(int currentMaxValue, int a) {
  const Tier* tier = &kTiers.back();
  for (const Tier& t : kTiers) {
    if (currentMaxValue >= t.minMax) {
      tier = &t;
      break;
    }
  }
  for (int p = 0; p < 6; ++p) {
    if (a <= tier->lastDraw[static_cast<std::size_t>(p)]) return p;
  }
  return 5;
}

int GameManager::DealWitchCubeToGive() { return PoolPositionFor(currentMax, world().random().Range(0, 129)); }

std::string GameManager::DealWitchCubeToGiveExclude(int level, int timesNow, const std::vector<std::string>& exclude) {
  std::vector<std::string> candidates;
  for (const std::string& s : strList) {
    if (std::find(exclude.begin(), exclude.end(), s) == exclude.end()) candidates.push_back(s);
  }
  if (level > 10 || timesNow > 2) {
    if (candidates.empty()) {
      // Level data that excludes every value leaves nothing to draw; fall back to the smallest cube.
      spdlog::warn("level excludes every launcher value; giving a 2");
      return strList.front();
    }
    return candidates[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(candidates.size()) - 1))];
  }
  return strList.front();
}

const std::vector<std::string>& GameManager::LaunchPool() const {
  return (levelMode || matchMode) ? strList : strListCurrent;
}

const char* GameManager::LaunchPoolName() const {
  if (levelMode || matchMode) return "strList";
  if (strListCurrent == strListHigh) return "strListHigh";
  if (strListCurrent == strListMid) return "strListMid";
  if (strListCurrent == strListLow) return "strListLow";
  return "strListCurrent";
}

void GameManager::LoadRandomBox(bool waterbox) {
  if (levelMode && stepCount <= 0) return;
  times += 1;
  currentBoxisBomb = currentBoxisWan = false;
  const int p = nextIndex;

  eng::GameObject* holder = firePoint2.Get();
  if (!holder) return;
  const std::vector<std::string>& pool = LaunchPool();
  const std::string& text = pool[static_cast<std::size_t>(std::clamp(p, 0, static_cast<int>(pool.size()) - 1))];
  const int v = ValueOf(text);
  CellBox* box = MakeCube(v, holder->transform());
  if (!box) return;
  eng::GameObject* cube = &box->gameObject();
  eng::Rigidbody* body = cube->GetComponent<eng::Rigidbody>();
  cube->transform().SetLocalPosition(glm::vec3(0.0f));
  cube->transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
  // The waiting cube rides the launcher until it is shot.
  body->SetIsKinematic(true);
  BoxNow = cube->ref();
  cellBoxNow = eng::Ref<CellBox>(box);
  box->waterbox = waterbox;
  eng::tween::Scale(cube->transform(), DealSize(v), 0.35f);
  rb = eng::Ref<eng::Rigidbody>(body);
  sessionLog.AddLoad(world().clock().time, v, LaunchPoolName(), p);

  SetCanShoot();

  if (levelMode) {
    nextIndex = MathfDeal(ValueOf(DealWitchCubeToGiveExclude(Prefs::GetInt("mlevel"), times, excString))) - 1;
    ShowTeachOne();
  } else {
    nextIndex = DealWitchCubeToGive();
  }

  if (eng::GameObject* preview = nextPosition.Get()) {
    DestroyChildren(nextPosition);
    if (eng::GameObject* next = world().Instantiate(cellBoxPrefab2, &preview->transform())) {
      next->transform().SetLocalPosition(glm::vec3(0.0f));
      const std::vector<std::string>& nextPool = LaunchPool();
      const std::size_t i = static_cast<std::size_t>(std::clamp(nextIndex, 0, static_cast<int>(nextPool.size()) - 1));
      if (eng::Look* look = next->GetComponent<eng::Look>()) look->texture = pifupath + nextPool[i];
      DoBigFast(*next, 1.825f);
    }
  }

  if (AudioManager::instance) AudioManager::instance->OnCreateBox();
  // During a rescue (jiujiTime) the series swaps the loaded cube for a universal cube.
  // subsystem hook: OnCubeLoaded
  hooks.OnCubeLoaded(*this);
}

void GameManager::ChangeToMidPool() {
  strListCurrent = strListMid;
  if (eng::Look* l = poolMat.Get(); l && matsPool.size() > 1) l->material = matsPool[1];
}

void GameManager::ChangeToHighPool() {
  strListCurrent = strListHigh;
  if (eng::Look* l = poolMat.Get(); l && matsPool.size() > 2) l->material = matsPool[2];
}

void GameManager::SetPiFuPath() {
  const ShopManager* shop = shopManager.Get();
  if (!shop || shop->path.empty()) return;
  const int index = Prefs::GetInt("currentbox") - 1;
  if (index < 0 || index >= static_cast<int>(shop->path.size())) {
    // Before the shop has stored a skin (or with a skin that no longer exists) the first skin is used.
    pifupath = shop->path.front();
    return;
  }
  pifupath = shop->path[static_cast<std::size_t>(index)];
}

}  // namespace game
