// Keeps a window loop at its target frame rate when vsync is off or faster than the target, and measures
// the real time each frame took (what World::Step wants).
#pragma once

#include <chrono>

namespace eng {

class FramePacer {
 public:
  FramePacer();
  // Sleeps until the next frame of `targetFps` is due (no wait for targetFps <= 0), then returns the real
  // seconds since the previous call, clamped to 0.25 s so a stall (a dragged window) is not one giant step.
  float Wait(int targetFps);

 private:
  std::chrono::steady_clock::time_point last_;
  std::chrono::steady_clock::time_point next_;
};

}  // namespace eng
