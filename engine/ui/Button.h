// A button: runs its onClick actions when a press that began on it is released on it. Its target graphic
// (the object's own image or text by default) is tinted by state — normal, pressed, disabled — and the
// button shrinks slightly while held, easing back on release, the feel of a phone game's buttons. The
// look follows real time, so buttons of a paused game (time scale 0) still respond.
//
// A button takes presses only while interactable: its own flag, its object active, and every canvas group
// above it interactable. A non-interactable button still catches presses (they do not reach what lies
// behind) but does nothing.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

#include <glm/vec4.hpp>

#include <functional>
#include <vector>

namespace eng {

class Graphic;
class UiSystem;

struct ButtonColors {
  glm::vec4 normalColor{1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float fadeDuration = 0.1f;  // seconds to blend between looks
};

class Button final : public Component {
 public:
  bool interactable = true;
  std::vector<std::function<void()>> onClick;
  ButtonColors colors;
  float pressedScale = 0.94f;  // visual scale while held (1: none)
  Ref<Graphic> targetGraphic;  // empty: the graphic on this object

  void AddListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }
  // Runs the actions now, as a release on the button would (for code and tools).
  void Click();

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class UiSystem;
  // Eases the tint and press scale towards the current state over `realDt` seconds.
  void UpdateLook(float realDt);
  Graphic* Target() const;

  bool pressed_ = false;
  glm::vec4 tint_{1.0f};
  float scale_ = 1.0f;
};

}  // namespace eng
