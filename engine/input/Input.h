// What the player is doing this frame: mouse buttons and position, touches with their phases, keys, and
// the UI's selected element. The InputSystem rebuilds it at the start of every frame (step 1 of the frame
// loop) from the events the window layer or an input script queued; components only read it:
//
//     const eng::Input& in = eng::Input::Of(world());
//     if (in.GetMouseButtonDown(0)) startPos = in.mousePosition();
//     if (in.touchCount() > 0 && in.GetTouch(0).phase == eng::TouchPhase::Moved) ...
//     if (in.GetKeyDown(eng::Key::M)) ...
//
// "Down" and "Up" are true only during the frame in which the press or release happened; "held" from the
// press frame until the release frame (exclusive). Screen positions are in pixels, origin bottom left.
#pragma once

#include "engine/runtime/Handle.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace eng {

class World;

// The keys the program can read. The window layer maps platform key codes onto these (KeyFromSdl); the
// phone's back key arrives as Escape.
enum class Key : std::uint8_t {
  Unknown,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Escape, Return, Space, Tab, Backspace, Delete,
  Left, Right, Up, Down,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Count
};

// "M", "Escape", "0", "F5", "LeftShift"... (names are case-insensitive when read).
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);
// An SDL key code (SDL_Keycode) as a Key; Unknown for keys the program does not use.
Key KeyFromSdl(std::int32_t sdlKeycode);

enum class TouchPhase : std::uint8_t {
  Began,       // the finger touched down this frame
  Moved,       // it moved since the last frame
  Stationary,  // it is down and did not move
  Ended,       // it lifted this frame (last frame it is listed)
  Canceled,    // the system took it away this frame (last frame it is listed)
};

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};  // movement since the last frame
  glm::vec2 startPosition{0.0f};  // where it began
  TouchPhase phase = TouchPhase::Ended;
};

class Input {
 public:
  static constexpr int kMouseButtons = 3;  // 0 left, 1 right, 2 middle
  // Finger id of the touch that mirrors the mouse when that setting is on.
  static constexpr int kMouseFingerId = -1;

  // The state of the world's InputSystem (added on first use).
  static const Input& Of(World& world);

  // Mouse. Buttons outside 0..2 read false.
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButton(int button) const;
  bool GetMouseButtonUp(int button) const;
  glm::vec2 mousePosition() const { return mousePosition_; }
  glm::vec2 mouseDelta() const { return mousePosition_ - lastMousePosition_; }

  // Touches in the order they began; ended and cancelled ones are listed in the frame they ended.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Out of range reads a default touch (phase Ended).
  Touch GetTouch(int index) const;
  const Touch* FindTouch(int fingerId) const;
  const std::vector<Touch>& touches() const { return touches_; }

  bool GetKeyDown(Key key) const { return key < Key::Count && keyDown_[Index(key)]; }
  bool GetKey(Key key) const { return key < Key::Count && keyHeld_[Index(key)]; }
  bool GetKeyUp(Key key) const { return key < Key::Count && keyUp_[Index(key)]; }
  bool anyKeyDown() const;

  // The UI element selected by the last press (empty after a press on nothing, or once it is destroyed).
  ObjectRef selectedElement() const { return selected_; }
  // The mouse pointer (or, with a finger id, that touch) is over a UI element that takes presses. False
  // when no UI is installed.
  bool IsPointerOverUi() const;
  bool IsPointerOverUi(int fingerId) const;

  std::int64_t frame() const { return frame_; }

 private:
  friend class InputSystem;
  static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }

  std::array<bool, kMouseButtons> mouseDown_{}, mouseHeld_{}, mouseUp_{};
  glm::vec2 mousePosition_{0.0f};
  glm::vec2 lastMousePosition_{0.0f};
  std::vector<Touch> touches_;
  std::array<bool, static_cast<std::size_t>(Key::Count)> keyDown_{}, keyHeld_{}, keyUp_{};
  ObjectRef selected_;
  const std::function<ObjectRef(glm::vec2)>* hitTester_ = nullptr;
  std::int64_t frame_ = 0;
};

}  // namespace eng
