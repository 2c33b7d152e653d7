/*
 * Queues raw input events and turns them, once per frame, into a snapshot of held, pressed and
 * released buttons, keys and touches. The Push methods only append to queue_; NewFrame feeds the
 * script, clears last frame's edges and passes the queued events to Apply. A false result sends
 * the event back to the queue for the next frame. The changed-this-frame records decide that, so a
 * press and its release show up in two separate frames. Mouse and touch can mirror each other, so
 * a handler may check or change the other device's state.
 */
#include "engine/input/InputSystem.h"

#include "engine/runtime/World.h"

#include <algorithm>

namespace eng {

InputSystem& InputSystem::Of(World& world) {
  if (auto* s = world.GetSystem<InputSystem>()) return *s;
  return world.AddSystem<InputSystem>();
}

void InputSystem::PushMouseButton(int button, bool down, glm::vec2 pos) {
  queue_.push_back({Event::Type::MouseButton, button, down, TouchPhase::Began, pos});
}

void InputSystem::PushMouseMove(glm::vec2 pos) {
  queue_.push_back({Event::Type::MouseMove, 0, false, TouchPhase::Moved, pos});
}

void InputSystem::PushTouch(int fingerId, TouchPhase phase, glm::vec2 pos) {
  queue_.push_back({Event::Type::Touch, fingerId, false, phase, pos});
}

void InputSystem::PushKey(Key key, bool down) {
  queue_.push_back({Event::Type::Key, static_cast<int>(key), down, TouchPhase::Began, {}});
}

InputSystem::Device InputSystem::DeviceOf(const Event& e) {
  switch (e.type) {
    case Event::Type::MouseButton:
    case Event::Type::MouseMove: return Device::Mouse;
    case Event::Type::Touch: return Device::Touch;
    case Event::Type::Key: return Device::Keyboard;
  }
  return Device::Mouse;
}

void InputSystem::SetUiHitTester(HitTester fn) {
  hitTester_ = std::move(fn);
  // state_ gets the address of the member, not the function, so a tester installed later is seen
  // through the same pointer.
  state_.hitTester_ = &hitTester_;
}

void InputSystem::SetScript(InputScript script) {
  script_ = std::move(script);
  script_->Rewind();
}

void InputSystem::OnInput(World& world) {
  // Queued events go first, so the releases queued by PushApplicationPause are normally applied
  // before the world hears of the pause.
  NewFrame(world.clock().unscaledTime);
  // Swapped out first: a component that hears the pause may push more.
  std::vector<bool> pauses;
  pauses.swap(pauses_);
  for (bool paused : pauses) world.SetApplicationPaused(paused);
}

void InputSystem::PushApplicationPause(bool paused) {
  if (paused) ReleaseAll();
  pauses_.push_back(paused);
}

void InputSystem::NewFrame(double unscaledTime) {
  if (script_) script_->Feed(*this, unscaledTime);
  BeginStateFrame();
  // Each device keeps its own order: once one of its events has to wait, all its later ones wait too;
  // the other devices go on.
  frameEvents_.swap(queue_);
  queue_.clear();
  carry_.clear();
  // One flag per Device value, indexed by the enum, so a new device needs a larger array. Example:
  // mouse down, mouse up, mouse move and key down queued together apply the first and the last
  // now, and carry up and move, in that order, to the next frame.
  std::array<bool, 3> blocked{};
  for (std::size_t i = 0; i < frameEvents_.size(); ++i) {
    const Event e = frameEvents_[i];
    const auto device = static_cast<std::size_t>(DeviceOf(e));
    if (blocked[device] || !Apply(e)) {
      blocked[device] = true;
      carry_.push_back(e);
    }
  }
  // Anything pushed by a hook while the frame's events were applied comes after the held-back ones.
  carry_.insert(carry_.end(), queue_.begin(), queue_.end());
  queue_.swap(carry_);
  frameEvents_.clear();
}

void InputSystem::ReleaseAll() {
  for (int b = 0; b < Input::kMouseButtons; ++b) {
    if (state_.mouseHeld_[static_cast<std::size_t>(b)]) PushMouseButton(b, false, state_.mousePosition_);
  }
  for (std::size_t k = 1; k < state_.keyHeld_.size(); ++k) {
    if (state_.keyHeld_[k]) PushKey(static_cast<Key>(k), false);
  }
  for (const Touch& t : state_.touches_) {
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) {
      PushTouch(t.fingerId, TouchPhase::Canceled, t.position);
    }
  }
}

void InputSystem::BeginStateFrame() {
  ++state_.frame_;
  state_.mouseDown_.fill(false);
  state_.mouseUp_.fill(false);
  state_.keyDown_.fill(false);
  state_.keyUp_.fill(false);
  state_.lastMousePosition_ = state_.mousePosition_;
  mouseChanged_.fill(false);
  keyChanged_.fill(false);
  touchesChanged_.clear();
  // Finished touches stay readable through the frame in which they ended and are removed here.
  std::erase_if(state_.touches_,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : state_.touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = glm::vec2(0.0f);
  }
}

// True means the event is used up, which includes events that are ignored; false would put those
// back in the queue again and again.
bool InputSystem::Apply(const Event& e) {
  switch (e.type) {
    case Event::Type::MouseButton: return ApplyMouseButton(e);
    case Event::Type::MouseMove:
      state_.mousePosition_ = e.pos;
      if (mirrorMouse_ && state_.mouseHeld_[0]) ApplyTouch(Input::kMouseFingerId, TouchPhase::Moved, e.pos);
      return true;
    case Event::Type::Touch: return ApplyTouch(e.code, e.phase, e.pos);
    case Event::Type::Key: return ApplyKey(e);
  }
  return true;
}

bool InputSystem::ApplyMouseButton(const Event& e) {
  if (e.code < 0 || e.code >= Input::kMouseButtons) return true;  // buttons the program does not read
  const auto b = static_cast<std::size_t>(e.code);
  if (mouseChanged_[b]) return false;
  state_.mousePosition_ = e.pos;
  if (e.down == state_.mouseHeld_[b]) return true;  // a repeat of the state it is in
  // The mirrored touch goes first because it may refuse. The button's held and edge flags are
  // still unchanged then, so the same event can be retried next frame. A release with no matching
  // touch is accepted, so mirroring turned on in mid-press does not block it.
  if (b == 0 && mirrorMouse_ && !ApplyTouch(Input::kMouseFingerId, e.down ? TouchPhase::Began : TouchPhase::Ended, e.pos)) {
    return false;
  }
  mouseChanged_[b] = true;
  if (e.down) {
    state_.mouseDown_[b] = true;
    state_.mouseHeld_[b] = true;
    if (b == 0) OnPress(e.pos);
  } else {
    state_.mouseUp_[b] = true;
    state_.mouseHeld_[b] = false;
  }
  return true;
}

bool InputSystem::ApplyTouch(int fingerId, TouchPhase phase, glm::vec2 pos) {
  auto& touches = state_.touches_;
  auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
  const bool changed = std::find(touchesChanged_.begin(), touchesChanged_.end(), fingerId) != touchesChanged_.end();
  // The finger made from the mouse is left out, or the two mirrors would feed each other.
  const bool mirror = mirrorTouch_ && fingerId != Input::kMouseFingerId;
  switch (phase) {
    case TouchPhase::Began: {
      if (changed) return false;
      if (it != touches.end()) {
        // The finger is still down: its end was never reported. End it now and begin anew next frame.
        ApplyTouch(fingerId, TouchPhase::Canceled, it->position);
        return false;
      }
      // A finger takes over the mouse only if it begins while no other drives it; fingers already
      // down are not promoted when the driver lifts.
      const bool drivesMouse = mirror && !primaryFinger_;
      // Checked before the touch is added, so that the retry next frame does not find the finger
      // already down.
      if (drivesMouse && mouseChanged_[0]) return false;
      touches.push_back(Touch{fingerId, pos, glm::vec2(0.0f), pos, TouchPhase::Began});
      touchesChanged_.push_back(fingerId);
      OnPress(pos);
      if (drivesMouse) {
        primaryFinger_ = fingerId;
        SetMouseFromTouch(true, pos);
      }
      return true;
    }
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      if (it == touches.end() || it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) return true;
      if (pos != it->position) {
        // Moves add up over the frame: x going from 100 to 110 and then to 130 gives a delta of
        // 30. A touch that began this frame keeps its Began phase.
        it->deltaPosition += pos - it->position;
        it->position = pos;
        if (it->phase == TouchPhase::Stationary) it->phase = TouchPhase::Moved;
        if (mirror && primaryFinger_ == fingerId) state_.mousePosition_ = pos;
      }
      return true;
    case TouchPhase::Ended:
    case TouchPhase::Canceled: {
      if (it == touches.end()) return true;  // an end for a finger that never began
      if (changed) return false;
      const bool drivesMouse = mirror && primaryFinger_ == fingerId;
      if (drivesMouse && mouseChanged_[0]) return false;
      it->deltaPosition += pos - it->position;
      it->position = pos;
      it->phase = phase;
      touchesChanged_.push_back(fingerId);
      if (drivesMouse) {
        primaryFinger_.reset();
        SetMouseFromTouch(false, pos);
      }
      return true;
    }
  }
  return true;
}

void InputSystem::SetMouseFromTouch(bool down, glm::vec2 pos) {
  state_.mousePosition_ = pos;
  // When button 0 is already in this state there is no edge to report, only the new position.
  if (state_.mouseHeld_[0] == down) return;
  mouseChanged_[0] = true;
  state_.mouseHeld_[0] = down;
  (down ? state_.mouseDown_ : state_.mouseUp_)[0] = true;
}

bool InputSystem::ApplyKey(const Event& e) {
  if (e.code <= 0 || e.code >= static_cast<int>(Key::Count)) return true;
  const auto k = static_cast<std::size_t>(e.code);
  if (keyChanged_[k]) return false;
  if (e.down == state_.keyHeld_[k]) return true;  // auto-repeat
  keyChanged_[k] = true;
  state_.keyHeld_[k] = e.down;
  (e.down ? state_.keyDown_ : state_.keyUp_)[k] = true;
  return true;
}

// Runs for mouse presses and new touches alike; without a hit tester, a press clears the
// selection.
void InputSystem::OnPress(glm::vec2 pos) {
  // A press on a UI element selects it; a press on nothing clears the selection.
  state_.selected_ = hitTester_ ? hitTester_(pos) : ObjectRef();
}

}  // namespace eng
