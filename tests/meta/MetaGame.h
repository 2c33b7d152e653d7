// The whole game, headless, on a settings store the test fills first: the real scene with its islands,
// the scene screen, the shop and the wheel, the local test ad network (rewarded videos 1 s long) and, when
// asked, a network day. Presses go to buttons by name, as a player's would.
#pragma once

#include "engine/runtime/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/GameManager.h"
#include "game/scene/SceneSettings.h"

#include <memory>
#include <string>

namespace eng {
class LocalAdNetwork;
}

namespace game {
class LuckyRoll;
class MapManager;
class NetworkTime;
class ShopManager;
}  // namespace game

namespace game::test {

class MetaGame {
 public:
  // The repository's scene settings with short videos.
  static SceneSettings Settings();

  MetaGame();
  ~MetaGame();

  eng::SettingsStore& store() { return *store_; }
  void Set(const std::string& key, int value) { store_->SetInt(key, value); }
  int Key(const std::string& key) const { return store_->GetInt(key); }
  // An install that has run before: the scene families are there.
  void Installed();

  // Builds the scene (once) and lets the first video load; `day`: the network's answer, "yyyy-MM-dd", or
  // "" for none.
  void Launch(const std::string& day = "", const SceneSettings& settings = Settings());
  bool launched() const { return world_ != nullptr; }

  eng::World& world() { return *world_; }
  GameManager& gm() { return *gm_; }
  MapManager& map();
  ShopManager& shop();
  LuckyRoll& wheel();
  NetworkTime& day();
  eng::LocalAdNetwork& ads();

  void Step(float seconds) { world_->StepSeconds(seconds); }
  // Presses and releases the button `name` (the top-most active one) and steps a few frames.
  void Click(const std::string& name);
  // Whether the object `name` is active in the hierarchy.
  bool Shown(const std::string& name);
  std::string Text(const std::string& name);
  // The video on screen: watched to its end and closed, or closed early; then the reward's dispatch.
  void WatchVideo();
  void CloseVideoEarly();

 private:
  std::unique_ptr<eng::SettingsStore> store_;
  std::unique_ptr<eng::World> world_;
  GameManager* gm_ = nullptr;
};

}  // namespace game::test
