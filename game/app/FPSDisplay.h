// The frame-rate meter: a smoothed frame rate that the template-quality check reads, and a "{0} FPS" label
// refreshed every 0.3 s. Until its first frame has been measured it has no rate at all (measured() is
// false): readers must not take its 0 for a frame rate.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace eng {
class Text;
}

namespace game {

class FPSDisplay : public eng::Component {
 public:
  eng::Ref<eng::Text> label;  // optional

  // Whether a frame has been measured.
  bool measured() const { return measured_; }
  // Smoothed frame time and the rate it gives (0 before the first measured frame).
  float smoothedFrameTime() const { return s_; }
  float fps() const { return s_ > 0.0f ? 1.0f / s_ : 0.0f; }

  // One frame of `unscaledDt` seconds; Update calls it with the clock's frame time.
  void Sample(float unscaledDt);

  void Update() override;

 private:
  float s_ = 0.0f;
  float labelTimer_ = 0.0f;
  bool measured_ = false;
};

}  // namespace game
