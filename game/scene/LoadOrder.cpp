#include "game/scene/LoadOrder.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/app/AudioManager.h"
#include "game/app/Device.h"
#include "game/core/GameManager.h"
#include "game/meta/MapManager.h"
#include "game/meta/SaveManager.h"
#include "game/meta/ShopManager.h"

namespace game {

void LoadOrder::Build(eng::World& w, GameManager& gm) {
  auto& save = w.CreateObject("SaveManager").AddComponent<SaveManager>();
  eng::GameObject& mapObject = w.CreateObject("MapManager");
  auto& map = mapObject.AddComponent<MapManager>();
  gm.mapManager = mapObject.ref();

  AudioManager* audio = nullptr;
  if (eng::GameObject* o = w.Find("AudioManager")) audio = o->GetComponent<AudioManager>();

  save.OnSceneLoaded();
  if (Device::instance) Device::instance->OnSceneLoaded();
  if (audio) audio->OnSceneLoaded();
  map.OnSceneLoaded();
  if (ShopManager* shop = gm.shopManager.Get()) shop->OnSceneLoaded();
}

}  // namespace game
