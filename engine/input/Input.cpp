/*
 * Answers questions about the current frame's input and translates keys between names, SDL codes
 * and the Key enum. The queries only read the arrays, the touch list and the hit tester pointer
 * that InputSystem, a friend class, fills in. Indexes and finger ids that do not exist give false,
 * a default touch or null instead of failing. The key tables and range arithmetic depend on the
 * order of the enumerators in Key.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"
#include "engine/runtime/World.h"  // ObjectRef::Get

#include <SDL2/SDL_keycode.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace eng {

namespace {

// Entry i names the enumerator with value i, so the two lists must change together. A key added to
// the enum without a name here leaves an empty string at the end and shifts the names after it.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames{
    "Unknown",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Escape", "Return", "Space", "Tab", "Backspace", "Delete",
    "Left", "Right", "Up", "Down",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
};

// The casts to unsigned char are needed because tolower is undefined for negative values other
// than EOF, which a plain char can hold.
bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Works only inside a run of consecutive enumerators, such as A to Z or F1 to F12.
Key Offset(Key first, int n) { return static_cast<Key>(static_cast<int>(first) + n); }

}  // namespace

std::string_view KeyName(Key key) {
  const auto i = static_cast<std::size_t>(key);
  return i < kKeyNames.size() ? kKeyNames[i] : "Unknown";
}

std::optional<Key> KeyFromName(std::string_view name) {
  // The search starts at 1, so the text "Unknown" is not accepted as a key.
  for (std::size_t i = 1; i < kKeyNames.size(); ++i) {
    if (EqualNoCase(kKeyNames[i], name)) return static_cast<Key>(i);
  }
  if (EqualNoCase(name, "Enter")) return Key::Return;
  if (EqualNoCase(name, "Back")) return Key::Escape;  // the phone's back key
  return std::nullopt;
}

Key KeyFromSdl(std::int32_t code) {
  // The SDL codes in each of these three ranges are consecutive too, so the distance from the
  // first carries over: SDLK_d is 3 past SDLK_a and gives Key::D.
  if (code >= SDLK_a && code <= SDLK_z) return Offset(Key::A, code - SDLK_a);
  if (code >= SDLK_0 && code <= SDLK_9) return Offset(Key::Alpha0, code - SDLK_0);
  if (code >= SDLK_F1 && code <= SDLK_F12) return Offset(Key::F1, code - SDLK_F1);
  switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_SPACE: return Key::Space;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    default: return Key::Unknown;
  }
}

const Input& Input::Of(World& world) { return InputSystem::Of(world).state(); }

bool Input::GetMouseButtonDown(int button) const {
  return button >= 0 && button < kMouseButtons && mouseDown_[static_cast<std::size_t>(button)];
}

bool Input::GetMouseButton(int button) const {
  return button >= 0 && button < kMouseButtons && mouseHeld_[static_cast<std::size_t>(button)];
}

bool Input::GetMouseButtonUp(int button) const {
  return button >= 0 && button < kMouseButtons && mouseUp_[static_cast<std::size_t>(button)];
}

Touch Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) return Touch{};
  return touches_[static_cast<std::size_t>(index)];
}

// The pointer refers to an element of touches_, so it must not be kept once the list is rebuilt
// for another frame.
const Touch* Input::FindTouch(int fingerId) const {
  for (const Touch& t : touches_) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

bool Input::anyKeyDown() const {
  return std::any_of(keyDown_.begin(), keyDown_.end(), [](bool b) { return b; });
}

bool Input::IsPointerOverUi() const {
  // Two things can be absent: the pointer to the tester, and a target inside the std::function,
  // which would throw if called empty.
  if (!hitTester_ || !*hitTester_) return false;
  return static_cast<bool>((*hitTester_)(mousePosition_));
}

bool Input::IsPointerOverUi(int fingerId) const {
  const Touch* t = FindTouch(fingerId);
  // A finger that is not listed this frame counts as not over the UI.
  if (!t || !hitTester_ || !*hitTester_) return false;
  return static_cast<bool>((*hitTester_)(t->position));
}

}  // namespace eng
