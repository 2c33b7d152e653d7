// The controller's list of session parts (SessionPart.h) and the calls into them. A part is held by a
// handle to its component, so a part whose object was destroyed is skipped (and dropped) without having to
// remove itself. With no parts the per-frame hooks cost a loop over an empty list.
//
//     // in the scene builder, next to the controller's other references:
//     gm.hooks.Add(levelWork);          // levelWork: a component that derives from SessionPart
//
//     // in the controller, at the place the hook belongs, under the marking comment:
//     hooks.ModeStep(*this);
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "game/core/SessionPart.h"

#include <nlohmann/json_fwd.hpp>

#include <type_traits>
#include <vector>

namespace game {

class SessionHooks {
 public:
  // Adds a component that is also a session part; adding it twice has no effect.
  template <class T>
  void Add(T& part) {
    static_assert(std::is_base_of_v<eng::Component, T> && std::is_base_of_v<SessionPart, T>,
                  "a session part is a component deriving from SessionPart");
    Add(static_cast<eng::Component&>(part), static_cast<SessionPart&>(part));
  }
  void Remove(const SessionPart& part);
  std::size_t size() const { return parts_.size(); }

  bool TakesOverStart(GameManager& gm);
  bool StartVolley(GameManager& gm);
  bool VolleyShot(GameManager& gm);
  bool ReleaseToShootSame(GameManager& gm);
  void RedLineStep(GameManager& gm);
  void ModeStep(GameManager& gm);
  bool OnRedLine(GameManager& gm);
  bool OnFinalEnd(GameManager& gm);
  bool OnRevive(GameManager& gm);
  void OnTargetMade(GameManager& gm, int size, eng::Transform& where);
  bool ChangeBoxToWanNeng1(GameManager& gm);
  bool More5StepsAdBack(GameManager& gm);
  bool AdBackAddGold(GameManager& gm);
  void OnCubeLoaded(GameManager& gm);
  void OnLauncherReady(GameManager& gm);
  void OnSessionEnd(GameManager& gm);
  // Adds each part's report section to `report` (an object) under its name.
  void Report(const GameManager& gm, nlohmann::json& report) const;

 private:
  struct Entry {
    eng::Ref<eng::Component> owner;
    SessionPart* part = nullptr;
  };

  void Add(eng::Component& owner, SessionPart& part);
  void Compact();
  // Calls fn on each live part until one returns true; returns whether one did.
  template <class Fn>
  bool Each(Fn&& fn);

  std::vector<Entry> parts_;
  int walking_ = 0;
};

}  // namespace game
