// The server's counters, exported in the Prometheus text format on /metrics. Updated from every I/O
// thread, so everything is atomic; histograms use fixed buckets so an update is one increment.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace battle {

class Histogram {
 public:
  static constexpr std::array<double, 12> kBounds = {0.0005, 0.001, 0.002, 0.005, 0.01, 0.02,
                                                      0.05,   0.1,   0.2,   0.5,   1.0,  5.0};
  void Observe(double seconds);
  void Write(std::string& out, const char* name, const char* help) const;

 private:
  std::array<std::atomic<uint64_t>, kBounds.size() + 1> counts_{};
  std::atomic<uint64_t> sumMicros_{0};
};

class Metrics {
 public:
  Metrics();
  std::atomic<int64_t> connections{0};
  std::atomic<int64_t> players{0};
  std::atomic<int64_t> rooms{0};
  std::atomic<uint64_t> framesTotal{0};
  std::atomic<uint64_t> messagesIn{0};
  std::atomic<uint64_t> messagesOut{0};
  std::atomic<uint64_t> bytesIn{0};
  std::atomic<uint64_t> bytesOut{0};
  std::atomic<uint64_t> logins{0};
  std::atomic<double> framesPerSecond{0};
  Histogram tickDelay;       // how late a room tick ran against its schedule
  Histogram requestSeconds;  // time to handle one request
  // More samples appended to Text() (the cluster's view); set before the server starts.
  std::function<std::string()> extra;

  // Counts one refused input or dropped connection by a short reason ("bad signature", "flood").
  void CountError(const std::string& reason);
  uint64_t ErrorCount(const std::string& reason) const;
  // Called once a second: turns the frame counter into framesPerSecond.
  void Sample(double elapsedSeconds);
  std::string Text() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, uint64_t> errors_;
  uint64_t lastFrames_ = 0;
  double startSeconds_;
};

}  // namespace battle
