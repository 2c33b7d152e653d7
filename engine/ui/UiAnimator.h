// Plays named animations on a UI object when the game sets a trigger or a bool, the way panels and
// buttons are driven by name: SetTrigger("open") on a panel, SetBool("in", true) on a camera rig,
// SetTrigger("jump") on a flying icon, SetTrigger("show") on a button.
//
// The table of names is filled where the object is built:
//
//     auto& anim = panel.AddComponent<eng::UiAnimator>();
//     anim.AddTrigger("open", eng::ui::anim::PanelOpen());           // dim fades in, body pops 0.8 → 1
//     anim.AddBool("show", eng::ui::anim::FadeIn(), eng::ui::anim::FadeOut());
//     ...
//     anim.SetTrigger("open");
//
// An animation is any function that starts tweens on the object (engine/tween, UiTweens.h) and returns
// them as one Tween; UiAnimations.h holds the ready-made ones. Starting an animation stops the one
// playing. Animations run on real time by default, so panels still open while the game is paused
// (time scale 0). A trigger or bool set while the object is inactive plays when it becomes active — panels
// are usually shown and triggered in the same breath. A name that is not in the table is logged and
// ignored; a bool set to the value it already has plays nothing.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

using UiAnimation = std::function<Tween(GameObject& target)>;

class UiAnimator final : public Component {
 public:
  bool useRealTime = true;

  void AddTrigger(std::string name, UiAnimation animation);
  // `onTrue` plays when the bool turns true, `onFalse` (may be empty) when it turns false.
  void AddBool(std::string name, UiAnimation onTrue, UiAnimation onFalse = {});
  bool HasParameter(std::string_view name) const;

  void SetTrigger(std::string_view name);
  // Forgets a trigger that is waiting for the object to become active.
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;

  bool isPlaying() const { return current_.IsActive(); }
  // Name of the animation that played last ("" before the first).
  const std::string& lastPlayed() const { return lastPlayed_; }

  void OnEnable() override;

 private:
  struct Parameter {
    std::string name;
    bool isBool = false;
    bool value = false;
    UiAnimation onTrue;  // the trigger's animation for triggers
    UiAnimation onFalse;
  };
  Parameter* Find(std::string_view name);
  const Parameter* Find(std::string_view name) const;
  void Play(const std::string& name, const UiAnimation& animation);

  std::vector<Parameter> parameters_;
  std::vector<std::string> pending_;  // set while inactive, in order
  Tween current_;
  std::string lastPlayed_;
};

}  // namespace eng
