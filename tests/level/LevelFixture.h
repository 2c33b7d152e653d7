// A headless game in level mode: the real scene, a small level table of the test's own, and the verbs the
// level tests need (play a level, shoot at a yaw, find the obstacles and bindings, reach the level parts).
#pragma once

#include "GameFixture.h"

#include "engine/runtime/GameObject.h"
#include "game/level/LvData.h"

#include <string>
#include <vector>

namespace game {
class HighLightTarget;
class LevelResults;
class ModeManager;
class LevelWork;
class TargetCell;
}  // namespace game

namespace game::test {

// A level record from its three texts.
LvData Level(std::string cubes, std::string aim, std::string steps);

class LevelFixture : public GameFixture {
 public:
  explicit LevelFixture(std::uint64_t seed = 1);

  // The tutorial flags of an old player (every first-time tip seen), unless the test says otherwise.
  void SeenTips(bool seen);

  // Plays level `number` of `levels` as the menu's level entry does; steps until the first cube is ready.
  void Play(std::vector<LvData> levels, int number = 1);
  void Play(const LvData& level) { Play(std::vector<LvData>{level}); }

  // A shot with the launcher turned `yaw` degrees (+ to the screen's right).
  void ShootYaw(float yaw) { Shoot(yaw * 15.0f); }

  // Components of one kind in the shooting pool (not dying).
  template <class T>
  std::vector<T*> All() {
    std::vector<T*> out;
    if (eng::GameObject* pool = gm().shootPool.Get()) {
      for (eng::Transform* t : pool->transform().children()) {
        eng::GameObject& o = t->gameObject();
        if (o.destroyed() || o.CompareTag("Die")) continue;
        if (T* c = o.GetComponent<T>()) out.push_back(c);
      }
    }
    return out;
  }

  TargetCell& Cell(std::size_t i);
  LevelWork& work();
  LevelResults& results();
  HighLightTarget& tip();
  ModeManager& mode();
  // The text an object of that name shows ("" when there is none).
  std::string TextOf(const std::string& name);
};

}  // namespace game::test
