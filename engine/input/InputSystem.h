// Turns the raw input events of a frame into the per-frame Input state, first thing in every frame (step 1
// of the frame loop). The window layer queues what SDL reports; headless runs feed an InputScript instead;
// tests do either. Events are applied in the order they came, and at most one press or release per mouse
// button, key or finger lands in one frame: a second one (a click pushed within one frame, a tap) waits for
// the next frame, with every later event of the same device (mouse, touch or keyboard), so no press is
// ever lost between two reads.
//
// The UI layer plugs in through two hooks, since input knows nothing of the UI: a hit tester (the element
// under a screen point that takes presses, or empty) and an object locator (the screen centre of a UI
// object by name, for scripted clicks). On every press (mouse down or touch began) the hit tester sets the
// selected element, or clears it when the press lands on nothing.
#pragma once

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/WorldSystem.h"

#include <glm/vec2.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace eng {

class World;

class InputSystem final : public WorldSystem {
 public:
  using HitTester = std::function<ObjectRef(glm::vec2 screenPos)>;
  using ObjectLocator = std::function<std::optional<glm::vec2>(std::string_view name)>;
  // Runs a script's command when it comes due, in the input step of the frame (see InputScript.h).
  using CommandHandler = std::function<void(const ScriptEvent& command)>;

  InputSystem() = default;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;
  // The world's input system, added to it on first use.
  static InputSystem& Of(World& world);

  const Input& state() const { return state_; }

  // Raw events, applied at the start of the next frame. Positions are screen pixels, origin bottom left.
  void PushMouseButton(int button, bool down, glm::vec2 pos);
  void PushMouseMove(glm::vec2 pos);
  // Began, Moved, Ended or Canceled (Stationary is what a touch is when nothing was pushed for it).
  void PushTouch(int fingerId, TouchPhase phase, glm::vec2 pos);
  void PushKey(Key key, bool down);
  std::size_t pendingEventCount() const { return queue_.size(); }
  // The app lost focus or went to the background: every held button and key is released and every touch
  // cancelled in the next frame, so nothing stays stuck down.
  void ReleaseAll();
  // The app went to the background (true; also releases everything held) or came back (false). Applied
  // to the world (World::SetApplicationPaused) in the input step of the next frame, in the order pushed.
  void PushApplicationPause(bool paused);

  // UI hooks (installed by the UI layer; empty functions uninstall them).
  void SetUiHitTester(HitTester fn);
  void SetUiObjectLocator(ObjectLocator fn) { locator_ = std::move(fn); }
  const ObjectLocator& uiObjectLocator() const { return locator_; }
  void SetScriptCommandHandler(CommandHandler fn) { commandHandler_ = std::move(fn); }
  const CommandHandler& scriptCommandHandler() const { return commandHandler_; }
  // Selection set by code (keyboard navigation, a panel that opens with a default button).
  void SetSelectedElement(ObjectRef element) { state_.selected_ = element; }

  // When on, mouse button 0 is also reported as a touch with finger id Input::kMouseFingerId. Off by
  // default: the game reads the mouse and the touches separately.
  void SetMirrorMouseAsTouch(bool on) { mirrorMouse_ = on; }
  bool mirrorMouseAsTouch() const { return mirrorMouse_; }
  // When on, the first finger down is also reported as mouse button 0 and the mouse position, as a phone
  // does. Off by default (SDL already turns touches into mouse events for the window layer); headless runs
  // that drive touches turn it on to behave like a phone.
  void SetMirrorTouchAsMouse(bool on) { mirrorTouch_ = on; }
  bool mirrorTouchAsMouse() const { return mirrorTouch_; }

  // A timed list of events to play. Its times are the world's real (unscaled) time, in seconds since the
  // world started; an event is fed in the first frame whose time has reached it. Replaces any script
  // already playing.
  void SetScript(InputScript script);
  void ClearScript() { script_.reset(); }
  const InputScript* script() const { return script_ ? &*script_ : nullptr; }

  // Step 1 of the frame: feeds the script, applies the queued events, then the app's pause or resume.
  void OnInput(World& world) override;
  // The same with an explicit real time (OnInput passes the clock's); tests and tools may call it.
  void NewFrame(double unscaledTime);

 private:
  struct Event {
    enum class Type : std::uint8_t { MouseButton, MouseMove, Touch, Key } type;
    int code = 0;  // button, finger id or key
    bool down = false;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 pos{0.0f};
  };

  enum class Device : std::uint8_t { Mouse, Touch, Keyboard };
  static Device DeviceOf(const Event& e);
  void BeginStateFrame();
  // Applies one event; false when it must wait for the next frame.
  bool Apply(const Event& e);
  bool ApplyMouseButton(const Event& e);
  bool ApplyTouch(int fingerId, TouchPhase phase, glm::vec2 pos);
  bool ApplyKey(const Event& e);
  void OnPress(glm::vec2 pos);
  void SetMouseFromTouch(bool down, glm::vec2 pos);

  Input state_;
  std::vector<Event> queue_;
  // The frame's events while they are applied, and those held back to the next frame (members, so that
  // their memory is reused from frame to frame).
  std::vector<Event> frameEvents_;
  std::vector<Event> carry_;
  // What changed in the current frame, to hold back a second transition.
  std::array<bool, Input::kMouseButtons> mouseChanged_{};
  std::array<bool, static_cast<std::size_t>(Key::Count)> keyChanged_{};
  std::vector<int> touchesChanged_;
  HitTester hitTester_;
  ObjectLocator locator_;
  CommandHandler commandHandler_;
  std::vector<bool> pauses_;  // app pause (true) and resume (false) still to apply to the world
  std::optional<InputScript> script_;
  bool mirrorMouse_ = false;
  bool mirrorTouch_ = false;
  std::optional<int> primaryFinger_;  // the finger that drives the mouse while touches are mirrored
};

}  // namespace eng
