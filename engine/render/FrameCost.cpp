/*
 * Stores each frame's cost beside running totals and works out the summary on demand. Sorting is
 * done on a copy, so costs_ stays in frame order.
 */
#include "engine/render/FrameCost.h"

#include <algorithm>
#include <cmath>

namespace eng {

void FrameCost::Add(double costSeconds, double intervalSeconds) {
  costs_.push_back(static_cast<float>(costSeconds));
  costTotal_ += costSeconds;
  // The first frame's interval is the wait for the loop to start, not a frame.
  if (costs_.size() > 1) intervalTotal_ += intervalSeconds;
}

nlohmann::json FrameCost::Summary() const {
  nlohmann::json out = {{"frames", frames()}, {"costMeanMs", 0.0}, {"costP50Ms", 0.0}, {"costP95Ms", 0.0},
                        {"framesPerSecond", 0.0}};
  if (costs_.empty()) return out;
  std::vector<float> sorted = costs_;
  std::sort(sorted.begin(), sorted.end());
  const auto at = [&](double q) {
    // Picks the nearest stored sample without interpolating: with 21 frames, 0.95 gives index 19,
    // the second largest.
    const auto i = static_cast<std::size_t>(std::lround(q * static_cast<double>(sorted.size() - 1)));
    return 1000.0 * sorted[i];
  };
  const auto round2 = [](double v) { return std::round(v * 100.0) / 100.0; };
  out["costMeanMs"] = round2(1000.0 * costTotal_ / static_cast<double>(costs_.size()));
  out["costP50Ms"] = round2(at(0.5));
  out["costP95Ms"] = round2(at(0.95));
  // A run of n frames has n - 1 counted intervals; after a single frame the rate stays 0.
  if (intervalTotal_ > 0.0) out["framesPerSecond"] = round2(static_cast<double>(costs_.size() - 1) / intervalTotal_);
  return out;
}

}  // namespace eng
