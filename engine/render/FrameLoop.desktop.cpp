// The desktop loop: as fast as vsync allows, paced to the target rate where it does not.
#include "engine/render/FrameLoop.h"

#include "engine/render/FramePacer.h"

namespace eng {

void FrameLoop::Run(int targetFps, Frame frame, Stopped stopped) {
  FramePacer pacer;
  while (frame(pacer.Wait(targetFps))) {
  }
  if (stopped) stopped();
}

bool FrameLoop::InBrowser() { return false; }

}  // namespace eng
