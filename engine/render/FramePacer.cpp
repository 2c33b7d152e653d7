#include "engine/render/FramePacer.h"

#include <algorithm>
#include <thread>

namespace eng {

FramePacer::FramePacer() : last_(std::chrono::steady_clock::now()), next_(last_) {}

float FramePacer::Wait(int targetFps) {
  using clock = std::chrono::steady_clock;
  if (targetFps > 0) {
    const auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / targetFps));
    next_ += period;
    const auto now = clock::now();
    if (next_ < now - period) next_ = now;  // fell far behind: do not try to catch up
    // Sleep most of the wait, spin the last millisecond for an even cadence.
    if (next_ - now > std::chrono::milliseconds(2)) std::this_thread::sleep_until(next_ - std::chrono::milliseconds(1));
    while (clock::now() < next_) std::this_thread::yield();
  }
  const auto now = clock::now();
  const float seconds = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  return std::clamp(seconds, 0.0f, 0.25f);
}

}  // namespace eng
