// Runs a window's frames until the game asks to stop, the one way both builds do it.
//
// The desktop loops on its own thread of control: FramePacer keeps it at the target rate where vsync does
// not. A page must never block (the browser draws, delivers input and plays sound only between our
// calls), so there each frame is one call from the browser's animation frame, at the display's rate, and
// Run returns at once, before the first frame: whatever the frames use must be owned by them (captured by
// `frame`), not by the caller's stack. Either way `frame(dt)` gets the real seconds since the previous
// frame, clamped to 0.25 s so a stall (a dragged window, a page in the background) is not one giant step,
// and returns false to stop; `stopped` then runs once, after the last frame.
#pragma once

#include <functional>

namespace eng {

class FrameLoop {
 public:
  using Frame = std::function<bool(float dt)>;
  using Stopped = std::function<void()>;

  // Desktop: returns after `stopped` has run. Page: returns before the first frame.
  static void Run(int targetFps, Frame frame, Stopped stopped);

  // True in a page: the browser calls the frames, and Run returns before the first.
  static bool InBrowser();
};

}  // namespace eng
