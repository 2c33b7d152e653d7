#include "game/scene/MetaScene.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/core/GameManager.h"
#include "game/app/AdFunctionScript.h"
#include "game/meta/LuckyRoll.h"
#include "game/meta/MapManager.h"
#include "game/meta/MapUnlock.h"
#include "game/meta/MetaSettings.h"
#include "game/meta/NetworkTime.h"
#include "game/meta/ShopManager.h"
#include "game/scene/IslandRow.h"

namespace game {

void MetaScene::Build(eng::World& w, GameManager& gm, const MetaSettings& meta) {
  const auto& m = meta.maps;
  eng::GameObject& mapObject = w.CreateObject("MapManager");
  auto& map = mapObject.AddComponent<MapManager>();
  auto& unlock = mapObject.AddComponent<MapUnlock>();
  unlock.values = m.values;
  unlock.SetTypes(m.mapTypes);
  map.mapUnlock = eng::Ref<MapUnlock>(&unlock);
  map.admin = m.admin;
  map.showMask = m.showMask;
  map.unlockwAd = m.unlockwAd;
  map.speed = m.speed;
  map.stateColor = m.stateColor;
  map.mapNameStr = m.mapNameStr;
  map.buildSource = m.buildSource;
  map.mapWeiLanCount = m.mapWeiLanCount;
  const IslandRow row = IslandRow::Build(w, static_cast<int>(m.mapNameStr.size()));
  map.maps_Parent = row.maps_Parent;
  map.mapBuildCopms = row.coloured;
  map.mapBuildCopmsNoColor = row.grey;
  gm.mapManager = mapObject.ref();

  if (ShopManager* shop = gm.shopManager.Get()) {
    shop->needGold = meta.shop.needGold;
    shop->adGiveGold = meta.shop.adGiveGold;
  }

  w.CreateObject("NetworkTime").AddComponent<NetworkTime>();
  auto& wheel = w.CreateObject("LuckyRoll").AddComponent<LuckyRoll>();
  wheel.targetAngle = meta.luckyRoll.targetAngle;
  wheel.onGranted = [ref = eng::Ref<MapManager>(&map)](int prize) {
    if (MapManager* scenes = ref.Get(); scenes && prize == 1) scenes->DealIfShake();
  };
  // No free spin left: a rewarded video buys one, paid through LuckyRoll.AdBackRot.
  wheel.askForVideo = [] {
    if (AdFunctionScript::Instance) AdFunctionScript::Instance->ShowExpressRewardAd(LuckyRoll::kVideoEvent);
  };
}

}  // namespace game
