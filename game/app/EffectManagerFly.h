// The award flight: coins or prop icons burst out of a point and fly into a counter.
//
// Each of `count` items is made from its template (a fly icon, "SkillPrefab/Bomb", "Fly/flygold", ...)
// under `parent`, put at `start` and set jumping ("jump" on its child's animator); then, on one timeline,
// it scatters to a random point near `start` over d seconds (out-sine) and from there flies to `target`
// (in-out-sine), where it refreshes the target cell's counter, if one was given, and goes. Once the last
// item has landed the callback runs. Positions are world positions of UI objects, which are screen pixels
// (eng::Canvas); the scatter reaches 5 units of 40 canvas units each.
//
//                  scatter d            flight
//   ShowAwardEffect      0.4 ... 1.3 s  0.8 ... 1.2 s
//   ShowAwardEffectGold  0.8 ... 1.3 s  1.5 ... 2.2 s
//
// Nothing flies, and the callback never runs, without a main camera or a canvas on the object labelled
// "UIRoot"; a count of 0 runs only the callback. One instance per process, made on first use (Instance)
// on an object of its own named "EffectManager". Flights follow game time; StopAll ends them where they
// are (their items go, their callbacks do not run): the session's end does it.
#pragma once

#include "engine/runtime/Handle.h"
#include "engine/runtime/ProcessInstance.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Transform;
class World;
}  // namespace eng

namespace game {

class EffectManagerFly : public eng::ProcessInstance<EffectManagerFly> {
 public:
  // The times of a flight: scatter and flight seconds, each drawn in its range.
  struct Timing {
    float scatterMin, scatterMax, flyMin, flyMax;
  };
  static constexpr Timing kIcons{0.4f, 1.3f, 0.8f, 1.2f};
  static constexpr Timing kGold{0.8f, 1.3f, 1.5f, 2.2f};
  static constexpr float kScatter = 5.0f;        // units
  static constexpr float kScatterUnit = 40.0f;   // canvas units per unit

  // The process's instance in `world`, made there on first use.
  static EffectManagerFly& Instance(eng::World& world);

  // `targetCell` may be empty (nothing to refresh); `siblingIndex` -1 keeps the template's place.
  void ShowAwardEffect(eng::ObjectRef targetCell, glm::vec3 start, glm::vec3 target, eng::Transform& parent,
                       std::string_view path, int siblingIndex, int count, std::function<void()> callback = {});
  void ShowAwardEffectGold(eng::ObjectRef targetCell, glm::vec3 start, glm::vec3 target, eng::Transform& parent,
                           std::string_view path, int siblingIndex, int count, std::function<void()> callback = {});

  // Ends every flight at once: the items go, no counter is refreshed, no callback runs.
  void StopAll();
  int flights() const { return static_cast<int>(flights_.size()); }
  int flyingItems() const;

 private:
  struct Flight {
    std::uint64_t id = 0;
    eng::ObjectRef targetCell;
    std::vector<eng::ObjectRef> items;
    int left = 0;
    std::function<void()> callback;
  };

  void Fly(const Timing& timing, eng::ObjectRef targetCell, glm::vec3 start, glm::vec3 target, eng::Transform& parent,
           std::string_view path, int siblingIndex, int count, std::function<void()> callback);
  bool CanFly() const;
  float ScatterScale() const;
  glm::vec3 InsideUnitSphere();
  void Land(std::uint64_t flight, eng::ObjectRef item);

  std::list<Flight> flights_;
  std::uint64_t nextId_ = 1;
};

}  // namespace game
