// The page's loop: one call per animation frame (requestAnimationFrame), which browsers run at the
// display's rate and pause while the page is hidden. The target rate is not imposed: a phone at 120 Hz
// gets 120 frames, as the frame time tells the game how far to go.
#include "engine/render/FrameLoop.h"

#include <emscripten.h>

#include <algorithm>
#include <memory>

namespace eng {

namespace {

struct Loop {
  FrameLoop::Frame frame;
  FrameLoop::Stopped stopped;
  double lastMs = 0.0;
};

// The one loop of the page (emscripten runs one main loop at a time).
std::unique_ptr<Loop> gLoop;

void Tick(void*) {
  const double now = emscripten_get_now();
  const float dt = static_cast<float>(std::clamp((now - gLoop->lastMs) / 1000.0, 0.0, 0.25));
  gLoop->lastMs = now;
  if (gLoop->frame(dt)) return;
  emscripten_cancel_main_loop();
  // The loop is released after its last call returns: `stopped` may still use what `frame` owns.
  std::unique_ptr<Loop> loop = std::move(gLoop);
  if (loop->stopped) loop->stopped();
}

}  // namespace

void FrameLoop::Run(int, Frame frame, Stopped stopped) {
  if (gLoop) emscripten_cancel_main_loop();
  gLoop = std::make_unique<Loop>(Loop{std::move(frame), std::move(stopped), emscripten_get_now()});
  // fps 0: the browser's animation frame; no simulated infinite loop, so Run returns and the caller's
  // stack unwinds normally.
  emscripten_set_main_loop_arg(&Tick, nullptr, 0, 0);
}

bool FrameLoop::InBrowser() { return true; }

}  // namespace eng
