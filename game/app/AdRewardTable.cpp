/*
 * Maps an event index to plain functions that run a feature's reward or no-reward operation. Each
 * template turns one member function into a bool() function that looks up its owner when called,
 * not when the table is built, so the table can be constexpr and does not depend on a scene. A
 * caller gets a route from Find and calls pay or, where it is not null, lose; false means the
 * owner was missing and nothing ran.
 */
#include "game/app/AdRewardTable.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/core/GameManager.h"
#include "game/meta/LuckyRoll.h"
#include "game/meta/MapManager.h"
#include "game/meta/ShopManager.h"
#include "game/props/PropManager.h"

#include <array>

namespace game {

namespace {

// True says that the operation was called, not that it granted something, since the operations
// return void. The same holds for the templates below.
template <void (GameManager::*Op)()>
bool OnGame() {
  if (!GameManager::instance) return false;
  (GameManager::instance->*Op)();
  return true;
}

template <void (PropManager::*Op)()>
bool OnProps() {
  // Either the GameManager instance or its propManager reference may be missing; both cases end in
  // false.
  PropManager* p = GameManager::instance ? GameManager::instance->propManager.Get() : nullptr;
  if (!p) return false;
  (p->*Op)();
  return true;
}

template <void (ShopManager::*Op)()>
bool OnShop() {
  ShopManager* s = GameManager::instance ? GameManager::instance->shopManager.Get() : nullptr;
  if (!s) return false;
  (s->*Op)();
  return true;
}

template <void (MapManager::*Op)()>
bool OnMap() {
  // mapManager refers to a scene object, not to the component, so MapManager has to be fetched
  // from it and may be absent even when the object exists.
  eng::GameObject* o = GameManager::instance ? GameManager::instance->mapManager.Get() : nullptr;
  MapManager* m = o ? o->GetComponent<MapManager>() : nullptr;
  if (!m) return false;
  (m->*Op)();
  return true;
}

template <void (LuckyRoll::*Op)()>
bool OnWheel() {
  if (!LuckyRoll::instance) return false;
  (LuckyRoll::instance->*Op)();
  return true;
}

// The array's size is deduced, so a new route needs only its own entry. A route without a fourth
// value has a null lose. Index 688, for example, pays through SkillAdBack and runs
// SkillAdBackSpickd when the reward is lost. Indices must stay unique, because Find returns the
// first match.
constexpr std::array kRoutes{
    AdRewardTable::Route{1, "GameManager.More5StepsAdBack", &OnGame<&GameManager::More5StepsAdBack>},
    AdRewardTable::Route{2, "PropManager.AdBack", &OnProps<&PropManager::AdBack>},
    AdRewardTable::Route{3, "ShopManager.AdBackToAddGold", &OnShop<&ShopManager::AdBackToAddGold>},
    AdRewardTable::Route{6, "PropManager.AdBack2", &OnProps<&PropManager::AdBack2>},
    AdRewardTable::Route{55, "PropManager.AdBackBomb", &OnProps<&PropManager::AdBackBomb>},
    AdRewardTable::Route{66, "PropManager.AdBackWan", &OnProps<&PropManager::AdBackWan>},
    AdRewardTable::Route{248, "PropManager.AdBack248Card", &OnProps<&PropManager::AdBack248Card>},
    AdRewardTable::Route{688, "GameManager.SkillAdBack", &OnGame<&GameManager::SkillAdBack>,
                         &OnGame<&GameManager::SkillAdBackSpickd>},
    AdRewardTable::Route{777, "GameManager.AdBackAddGold", &OnGame<&GameManager::AdBackAddGold>},
    AdRewardTable::Route{888, "PropManager.AdBack888", &OnProps<&PropManager::AdBack888>},
    AdRewardTable::Route{2048, "PropManager.OnUpGradePoolAdBack", &OnProps<&PropManager::OnUpGradePoolAdBack>},
    AdRewardTable::Route{3326, "LuckyRoll.AdBackRot", &OnWheel<&LuckyRoll::AdBackRot>},
    AdRewardTable::Route{6610, "MapManager.AdBackAddUnlock10", &OnMap<&MapManager::AdBackAddUnlock10>,
                         &OnMap<&MapManager::AdLostAddUnlock10>},
    AdRewardTable::Route{7721, "MapManager.AdBackBuild10", &OnMap<&MapManager::AdBackBuild10>,
                         &OnMap<&MapManager::AdLostBuild10>},
    AdRewardTable::Route{666888, "MapManager.UnlockAdBack", &OnMap<&MapManager::UnlockAdBack>,
                         &OnMap<&MapManager::UnlockAdLost>},
};

}  // namespace

std::span<const AdRewardTable::Route> AdRewardTable::Routes() { return kRoutes; }

// The result points into the static table and stays valid for the whole run.
const AdRewardTable::Route* AdRewardTable::Find(int index) {
  for (const Route& r : kRoutes) {
    if (r.index == index) return &r;
  }
  return nullptr;
}

}  // namespace game
