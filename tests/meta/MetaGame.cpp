/*
 * Runs a complete headless game for tests. Values go into an in-memory store first, then Launch
 * binds that store and builds the scene, and presses, stepping and text reads work on the
 * resulting world. The store binding and the date source are static, shared by the whole process,
 * so the destructor clears them.
 */
#include "MetaGame.h"

#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/GameObject.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/ui/Text.h"
#include "game/app/AdFunctionScript.h"
#include "game/meta/LuckyRoll.h"
#include "game/meta/MapManager.h"
#include "game/meta/NetworkTime.h"
#include "game/meta/Prefs.h"
#include "game/meta/ShopManager.h"
#include "game/scene/GameScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace game::test {

SceneSettings MetaGame::Settings() {
  const char* dir = std::getenv("CUBESHOT_SOURCE_DIR");
  std::string error;
  auto s = SceneSettings::LoadFile(std::string(dir ? dir : ".") + "/data/scene.json", error);
  if (!s) throw std::runtime_error(error);
  s->ads.rewarded.showSeconds = 1.0;
  s->ads.rewarded.loadSeconds = 0.2;
  return *s;
}

MetaGame::MetaGame() : store_(eng::SettingsStore::OpenMemory()) {}

MetaGame::~MetaGame() {
  // The world is destroyed while its store is still bound, so nothing in it outlives the binding.
  world_.reset();
  Prefs::Bind(nullptr);
  NetworkTime::dateSource = {};
}

void MetaGame::Installed() {
  Set("unlockMap0", 1);
  Set("buildMap0", 0);
  Set("roll", 0);
  Set("currentbox", 1);
  Set("skin1", 1);
  Set("freeUnlockMap1", 0);  // the daily boosts' families
}

void MetaGame::Launch(const std::string& day, const SceneSettings& settings) {
  if (day.empty()) {
    NetworkTime::dateSource = {};
  } else {
    std::string error;
    auto answer = NetworkTime::FixedAnswer(day, error);
    // A failed assertion returns from Launch only, leaving world_ null, so launched() stays false.
    ASSERT_TRUE(answer) << error;
    NetworkTime::dateSource = *answer;
  }
  // Bound before Build, because the first-run values are written while the scene loads.
  Prefs::Bind(store_.get());
  world_ = std::make_unique<eng::World>(eng::WorldOptions{.seed = 3, .headless = true});
  gm_ = &GameScene::Build(*world_, settings);
  Step(4.5f);  // the first video is loaded 4 s after the load; the day's answer has come
}

MapManager& MetaGame::map() { return *gm_->mapManager.Get()->GetComponent<MapManager>(); }
ShopManager& MetaGame::shop() { return *gm_->shopManager.Get(); }
LuckyRoll& MetaGame::wheel() { return *LuckyRoll::instance; }
NetworkTime& MetaGame::day() { return *NetworkTime::instance; }
eng::LocalAdNetwork& MetaGame::ads() { return *dynamic_cast<eng::LocalAdNetwork*>(AdFunctionScript::Instance->network()); }

void MetaGame::Click(const std::string& name) {
  ASSERT_TRUE(Shown(name)) << name << " is not on screen";
  eng::InputSystem::Of(*world_).SetScript(eng::InputScript().Click(world_->clock().unscaledTime, name));
  world_->StepFrames(3);
}

bool MetaGame::Shown(const std::string& name) {
  eng::GameObject* o = world_->Find(name);
  return o && o->activeInHierarchy();
}

std::string MetaGame::Text(const std::string& name) {
  eng::GameObject* o = world_->Find(name);
  eng::Text* t = o ? o->GetComponent<eng::Text>() : nullptr;
  // The marker tells a missing object or component from a text that is empty.
  return t ? t->text : "<none>";
}

void MetaGame::WatchVideo() {
  // 1.2 s outlasts the 1.0 s video chosen in Settings, while the 0.3 s of CloseVideoEarly falls
  // short of it. Launching with a longer showSeconds would turn this into an early close too.
  Step(1.2f);
  ads().PressClose();
  Step(0.6f);
}

void MetaGame::CloseVideoEarly() {
  Step(0.3f);
  ads().PressClose();
  Step(0.6f);
}

}  // namespace game::test
