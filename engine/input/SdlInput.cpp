/*
 * Translates SDL events into calls on an InputSystem, which queues them for its next frame.
 * Forward picks the call by event type and uses a Mapping to scale positions to the program's
 * screen and flip y to a bottom-left origin. It keeps no state of its own, so the Mapping passed
 * in has to match the window's current size.
 */
#include "engine/input/SdlInput.h"

#include "engine/input/InputSystem.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>

namespace eng {

SdlInput::Mapping SdlInput::Mapping::OfWindow(SDL_Window* window, glm::ivec2 screen) {
  Mapping m;
  m.screen = screen;
  // Without a window the size stays 1 by 1, which still gives FromWindow a usable divisor.
  if (window != nullptr) SDL_GetWindowSize(window, &m.window.x, &m.window.y);
  return m;
}

glm::vec2 SdlInput::Mapping::FromWindow(int x, int y) const {
  const float sx = static_cast<float>(screen.x) / static_cast<float>(std::max(window.x, 1));
  const float sy = static_cast<float>(screen.y) / static_cast<float>(std::max(window.y, 1));
  // Example: with a window of 800x600 and a screen of 1600x1200, the point (200, 150) becomes
  // (400, 900), since y is (600 - 150) * 2.
  return {static_cast<float>(x) * sx, static_cast<float>(window.y - y) * sy};
}

glm::vec2 SdlInput::Mapping::FromNormalized(float x, float y) const {
  return {x * static_cast<float>(screen.x), (1.0f - y) * static_cast<float>(screen.y)};
}

namespace {

// Returns -1 for other buttons; Forward then pushes nothing but still reports the event as input.
int ButtonIndex(std::uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

bool SdlInput::Forward(InputSystem& input, const SDL_Event& e, const Mapping& mapping) {
  switch (e.type) {
    case SDL_KEYDOWN:
      if (e.key.repeat == 0) input.PushKey(KeyFromSdl(e.key.keysym.sym), true);
      return true;
    case SDL_KEYUP: input.PushKey(KeyFromSdl(e.key.keysym.sym), false); return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;  // the finger events carry it
      const int button = ButtonIndex(e.button.button);
      if (button >= 0) input.PushMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN, mapping.FromWindow(e.button.x, e.button.y));
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      input.PushMouseMove(mapping.FromWindow(e.motion.x, e.motion.y));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // the mouse events carry it
      const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
      input.PushTouch(static_cast<int>(e.tfinger.fingerId), phase, mapping.FromNormalized(e.tfinger.x, e.tfinger.y));
      return true;
    }
    case SDL_WINDOWEVENT:
      // A minimised window is the desktop's background: the app pauses, as a phone's does (losing the
      // focus only lets go of what was held).
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_RESTORED) {
        // Minimising pushes a pause, which also releases what is held; restoring pushes the
        // resume.
        input.PushApplicationPause(e.window.event == SDL_WINDOWEVENT_MINIMIZED);
        return true;
      }
      // Other window events return false, so the caller can tell that they were not used here.
      if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
      input.ReleaseAll();
      return true;
    // Only lets go of what is held; the pause itself follows with SDL_APP_DIDENTERBACKGROUND.
    case SDL_APP_WILLENTERBACKGROUND: input.ReleaseAll(); return true;
    case SDL_APP_DIDENTERBACKGROUND: input.PushApplicationPause(true); return true;
    case SDL_APP_DIDENTERFOREGROUND: input.PushApplicationPause(false); return true;
    default: return false;
  }
}

}  // namespace eng
