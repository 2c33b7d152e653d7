/*
 * Creates the map, wheel and network day objects, copies their settings in, builds their panels
 * and ties them to GameManager. The shop is not created here but taken from GameManager and
 * completed. The map comes first because the shop and the wheel both keep a reference to it, and
 * all three share one services link.
 */
#include "game/scene/MetaScene.h"

#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/PanelBuilder.h"
#include "game/app/ModeManager.h"
#include "game/core/GameManager.h"
#include "game/meta/LuckyRoll.h"
#include "game/meta/MapManager.h"
#include "game/meta/MapUnlock.h"
#include "game/meta/MetaSettings.h"
#include "game/meta/NetworkTime.h"
#include "game/meta/ShopManager.h"
#include "game/scene/IslandRow.h"
#include "game/scene/MapScreenLayout.h"
#include "game/scene/MetaReport.h"
#include "game/scene/MetaServicesLink.h"
#include "game/scene/ShopPanelLayout.h"
#include "game/scene/WheelPanelLayout.h"

#include <memory>

namespace game {

namespace {

MapManager& BuildMap(eng::World& w, GameManager& gm, const MetaSettings::Maps& m) {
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
  map.screenHeight = m.screenHeight;
  map.screenSize = m.screenSize;
  map.pulseSize = m.pulseSize;
  map.screenFocusZ = m.screenFocusZ;
  map.stateColor = m.stateColor;
  map.mapNameStr = m.mapNameStr;
  map.buildSource = m.buildSource;
  map.mapWeiLanCount = m.mapWeiLanCount;
  // The number of islands follows the number of names, so adding a scene to the settings means
  // adding its name too.
  const IslandRow row = IslandRow::Build(w, static_cast<int>(m.mapNameStr.size()));
  map.maps_Parent = row.maps_Parent;
  map.mapBuildCopms = row.coloured;
  map.mapBuildCopmsNoColor = row.grey;
  // The screen moves the menu's camera; the red line goes while the island is looked at.
  if (gm.cam) map.cam = gm.cam.Get()->gameObject().ref();
  if (ModeManager* mode = gm.modeManager.Get()) map.redLine_obj = mode->redline;
  // MenuScene::Build finds the map through this handle to give it the menu's rig, and MetaReport
  // uses it for the "scenes" section; both pass over the map while it is unset.
  gm.mapManager = mapObject.ref();
  return map;
}

}  // namespace

void MetaScene::Build(eng::World& w, eng::GameObject& canvas, GameManager& gm, const MetaSettings& meta) {
  // One link serves the map, the shop and the wheel. It looks its targets up when a call is made,
  // so it can be created before they exist.
  const std::shared_ptr<MetaServices> services = std::make_shared<MetaServicesLink>();
  eng::ui::PanelBuilder ui(w, canvas);

  MapManager& map = BuildMap(w, gm, meta.maps);
  map.services = services;
  MapScreenLayout::Build(w, ui, map);

  // With no shop on GameManager only its prices and panel are skipped; the wheel and the day are
  // still built.
  if (ShopManager* shop = gm.shopManager.Get()) {
    shop->needGold = meta.shop.needGold;
    shop->adGiveGold = meta.shop.adGiveGold;
    shop->mapManager = eng::Ref<MapManager>(&map);
    shop->services = services;
    ShopPanelLayout::Build(w, ui, *shop);
  }

  w.CreateObject("NetworkTime").AddComponent<NetworkTime>();
  auto& wheel = w.CreateObject("LuckyRoll").AddComponent<LuckyRoll>();
  wheel.targetAngle = meta.luckyRoll.targetAngle;
  wheel.mapManager = eng::Ref<MapManager>(&map);
  wheel.services = services;
  WheelPanelLayout::Build(w, ui, wheel);

  // The report part sits on the map's object but covers the shop, the wheel and the day as well.
  gm.hooks.Add(map.gameObject().AddComponent<MetaReport>());
}

}  // namespace game
