// The size of the picture the game is shown in, in pixels (origin at the bottom left). The renderer sets
// it every frame from the window or offscreen picture; headless runs set their virtual screen
// (1080 × 2340 by default) once. Cameras, input and UI read it, as games read their screen size.
#pragma once

#include <glm/vec2.hpp>

namespace eng {

struct Screen {
  static glm::ivec2 Size() { return size_; }
  static int Width() { return size_.x; }
  static int Height() { return size_.y; }
  static void SetSize(glm::ivec2 size) {
    if (size.x > 0 && size.y > 0) size_ = size;
  }

 private:
  static inline glm::ivec2 size_{1080, 2340};
};

}  // namespace eng
