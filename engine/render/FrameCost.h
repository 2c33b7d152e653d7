// What a window's frames cost: the time each frame's work took (the game's step, drawing and presenting,
// as seen by the CPU) and the time between frames, for frame-cost figures of the desktop and the page.
#pragma once

#include <nlohmann/json.hpp>

#include <vector>

namespace eng {

class FrameCost {
 public:
  // One frame: `costSeconds` of work, `intervalSeconds` since the previous frame began.
  void Add(double costSeconds, double intervalSeconds);

  int frames() const { return static_cast<int>(costs_.size()); }
  // {frames, costMeanMs, costP50Ms, costP95Ms, framesPerSecond}; zeros before the first frame.
  nlohmann::json Summary() const;

 private:
  std::vector<float> costs_;
  double costTotal_ = 0.0;
  double intervalTotal_ = 0.0;
};

}  // namespace eng
