// The window's SDL events as input: mouse buttons and motion, fingers, keys, and focus loss, pushed into an
// InputSystem in screen pixels (origin bottom left). Both the game and the tools feed their window through
// it, so a click, a drag or a touch lands the same way everywhere.
//
//   context->PumpEvents([&](const SDL_Event& e) {
//     eng::SdlInput::Forward(input, e, eng::SdlInput::Mapping::OfWindow(context->Window(), screen));
//   });
#pragma once

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_video.h>

#include <glm/vec2.hpp>

namespace eng {

class InputSystem;

class SdlInput {
 public:
  // From the window's coordinates (window units, origin top left) to the screen the program reads:
  // `window` is the window's size, `screen` the pixel size positions are scaled to (the picture, or the
  // game's virtual screen, so that a drag feels the same in a small window as on a phone).
  struct Mapping {
    glm::ivec2 window{1, 1};
    glm::ivec2 screen{1, 1};

    // The window's current size mapped onto `screen`.
    static Mapping OfWindow(SDL_Window* window, glm::ivec2 screen);
    // A mouse position in window units.
    glm::vec2 FromWindow(int x, int y) const;
    // A finger position as SDL reports it: 0…1 across the window, from its top left.
    glm::vec2 FromNormalized(float x, float y) const;
  };

  // Pushes what `e` means for input; other events are left alone. The left, right and middle mouse buttons
  // are buttons 0, 1 and 2. SDL's mouse events made up from a touch, and touches made up from the mouse,
  // are skipped: the real event carries them. Key repeats are skipped. Focus loss and going to the
  // background release everything held. Returns whether the event was input.
  static bool Forward(InputSystem& input, const SDL_Event& e, const Mapping& mapping);
};

}  // namespace eng
