/*
 * Makes sure the save and map pieces exist, then calls OnSceneLoaded on one piece after another,
 * so that later steps can read what earlier ones have stored.
 */
#include "game/scene/LoadOrder.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/app/AdSdkInitialiser.h"
#include "game/app/AudioManager.h"
#include "game/app/Device.h"
#include "game/app/UIManager.h"
#include "game/core/GameManager.h"
#include "game/meta/LuckyRoll.h"
#include "game/meta/MapManager.h"
#include "game/meta/NetworkTime.h"
#include "game/meta/SaveManager.h"
#include "game/meta/ShopManager.h"

namespace game {

void LoadOrder::Build(eng::World& w, GameManager& gm) {
  auto& save = w.CreateObject("SaveManager").AddComponent<SaveManager>();
  // The object and its component are checked separately, since an existing map object may still
  // lack a MapManager.
  if (!gm.mapManager.Get()) gm.mapManager = w.CreateObject("MapManager").ref();
  eng::GameObject& mapObject = *gm.mapManager.Get();
  MapManager* map = mapObject.GetComponent<MapManager>();
  if (!map) map = &mapObject.AddComponent<MapManager>();

  AudioManager* audio = nullptr;
  // A missing object or a missing component both leave this null, and the sound step is then
  // skipped.
  if (eng::GameObject* o = w.Find("AudioManager")) audio = o->GetComponent<AudioManager>();

  save.OnSceneLoaded();
  if (Device::instance) Device::instance->OnSceneLoaded();
  if (audio) audio->OnSceneLoaded();
  // The ad step has its place between sound and map and is skipped when its object or component is
  // absent.
  if (eng::GameObject* o = w.Find("AdManager")) {
    if (AdSdkInitialiser* ads = o->GetComponent<AdSdkInitialiser>()) ads->OnSceneLoaded();
  }
  map->OnSceneLoaded();
  if (ShopManager* shop = gm.shopManager.Get()) shop->OnSceneLoaded();
  if (NetworkTime* time = NetworkTime::instance) time->OnSceneLoaded();
  if (LuckyRoll* wheel = LuckyRoll::instance) wheel->OnSceneLoaded();
  if (UIManager* ui = gm.uIManager.Get()) ui->OnSceneLoaded();
}

}  // namespace game
