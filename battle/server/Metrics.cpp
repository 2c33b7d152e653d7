/*
 * Collects figures from many threads and renders them as Prometheus text each time Text is called.
 * The totals are atomics read one after another, so a page is not a snapshot of a single moment;
 * error counts by reason sit in a map behind mutex_. The frame rate is as fresh as the last call
 * to Sample, while CPU time and memory are read from /proc during Text.
 */
#include "battle/server/Metrics.h"

#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace battle {

Metrics::Metrics()
    : startSeconds_(std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count()) {}

// Finds the first bound that is not below the value: 0.003 s passes 0.0005, 0.001 and 0.002 and is
// counted under 0.005, while 7 s passes all of them and lands in the extra last slot.
void Histogram::Observe(double seconds) {
  size_t i = 0;
  while (i < kBounds.size() && seconds > kBounds[i]) ++i;
  counts_[i].fetch_add(1, std::memory_order_relaxed);
  // The sum is kept in whole microseconds; a negative duration adds 0, since casting it to
  // unsigned would be undefined.
  sumMicros_.fetch_add(static_cast<uint64_t>(seconds > 0 ? seconds * 1e6 : 0), std::memory_order_relaxed);
}

void Histogram::Write(std::string& out, const char* name, const char* help) const {
  out += fmt::format("# HELP {} {}\n# TYPE {} histogram\n", name, help, name);
  uint64_t cumulative = 0;
  for (size_t i = 0; i < kBounds.size(); ++i) {
    // Slots are stored separately, but the format wants each bucket to include the smaller ones:
    // 3, 1, 2 are written as 3, 4, 6.
    cumulative += counts_[i].load(std::memory_order_relaxed);
    out += fmt::format("{}_bucket{{le=\"{}\"}} {}\n", name, kBounds[i], cumulative);
  }
  cumulative += counts_[kBounds.size()].load(std::memory_order_relaxed);
  out += fmt::format("{}_bucket{{le=\"+Inf\"}} {}\n", name, cumulative);
  // The count reuses the running total, so it equals the +Inf bucket even if observations arrive
  // during the write.
  out += fmt::format("{}_sum {}\n{}_count {}\n", name, sumMicros_.load() / 1e6, name, cumulative);
}

void Metrics::CountError(const std::string& reason) {
  std::lock_guard lock(mutex_);
  ++errors_[reason];
}

uint64_t Metrics::ErrorCount(const std::string& reason) const {
  std::lock_guard lock(mutex_);
  // find, unlike operator[], adds no entry for a reason not yet counted.
  auto it = errors_.find(reason);
  return it == errors_.end() ? 0 : it->second;
}

void Metrics::Sample(double elapsedSeconds) {
  uint64_t frames = framesTotal.load();
  // From 1200 to 1500 frames in 1.5 s gives 200. lastFrames_ has no lock, so calls must not
  // overlap.
  if (elapsedSeconds > 0) framesPerSecond = static_cast<double>(frames - lastFrames_) / elapsedSeconds;
  lastFrames_ = frames;
}

namespace {

// CPU seconds and resident bytes of this process, from /proc (0 where it cannot be read).
void ProcessFigures(double& cpuSeconds, double& residentBytes) {
  cpuSeconds = 0;
  residentBytes = 0;
  std::ifstream stat("/proc/self/stat");
  std::string line;
  if (std::getline(stat, line)) {
    // The process name stands in parentheses and may itself contain spaces or ')', so fields are
    // counted from the last one. Skipping ") " makes the first field read number 3.
    auto close = line.rfind(')');
    if (close != std::string::npos) {
      std::istringstream fields(line.substr(close + 2));
      std::string f;
      unsigned long long utime = 0, stime = 0;
      for (int i = 3; fields >> f; ++i) {
        if (i == 14) utime = std::stoull(f);
        if (i == 15) {
          stime = std::stoull(f);
          break;
        }
      }
      // Both times are in clock ticks: at 100 a second, 250 user and 50 system ticks make 3 s.
      cpuSeconds = static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
  }
  std::ifstream statm("/proc/self/statm");
  unsigned long long size = 0, resident = 0;
  // The figure is in pages, hence the multiplication.
  if (statm >> size >> resident) residentBytes = static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

}  // namespace

std::string Metrics::Text() const {
  std::string out;
  auto gauge = [&](const char* name, const char* help, double v) {
    out += fmt::format("# HELP {} {}\n# TYPE {} gauge\n{} {}\n", name, help, name, name, v);
  };
  auto counter = [&](const char* name, const char* help, double v) {
    out += fmt::format("# HELP {} {}\n# TYPE {} counter\n{} {}\n", name, help, name, name, v);
  };
  gauge("cubeshot_battle_connections", "Open WebSocket connections.", static_cast<double>(connections.load()));
  gauge("cubeshot_battle_players", "Logged-in players, online or holding a seat.", static_cast<double>(players.load()));
  gauge("cubeshot_battle_rooms", "Open rooms.", static_cast<double>(rooms.load()));
  gauge("cubeshot_battle_frames_per_second", "Frames broadcast in the last second, all rooms.", framesPerSecond.load());
  counter("cubeshot_battle_frames_total", "Frames broadcast.", static_cast<double>(framesTotal.load()));
  counter("cubeshot_battle_messages_in_total", "Messages received.", static_cast<double>(messagesIn.load()));
  counter("cubeshot_battle_messages_out_total", "Messages queued for sending.", static_cast<double>(messagesOut.load()));
  counter("cubeshot_battle_bytes_in_total", "Bytes received in messages.", static_cast<double>(bytesIn.load()));
  counter("cubeshot_battle_bytes_out_total", "Bytes queued for sending.", static_cast<double>(bytesOut.load()));
  counter("cubeshot_battle_logins_total", "Successful logins.", static_cast<double>(logins.load()));
  tickDelay.Write(out, "cubeshot_battle_tick_delay_seconds", "Lateness of room ticks against their schedule.");
  requestSeconds.Write(out, "cubeshot_battle_request_seconds", "Time to handle one request.");
  {
    std::lock_guard lock(mutex_);
    out += "# HELP cubeshot_battle_errors_total Refused inputs and dropped connections by reason.\n"
           "# TYPE cubeshot_battle_errors_total counter\n";
    for (const auto& [reason, n] : errors_)
      out += fmt::format("cubeshot_battle_errors_total{{reason=\"{}\"}} {}\n", reason, n);
  }
  double cpu, rss;
  ProcessFigures(cpu, rss);
  counter("process_cpu_seconds_total", "User and system CPU time of the server process.", cpu);
  gauge("process_resident_memory_bytes", "Resident memory of the server process.", rss);
  // Tells a reader comparing two samples whether they come from one process (a restart resets counters).
  gauge("process_start_time_seconds", "Start time of the server process, seconds since the Unix epoch.", startSeconds_);
  if (extra) out += extra();
  return out;
}

}  // namespace battle
