/*
 * Turns two /metrics texts of one server into rates over a time window. CompareMetrics reads
 * single values through MetricValue and decides from the process start time whether the counters
 * may be subtracted.
 */
#include "apps/cubeshot-battle-load/ServerFigures.h"

#include <algorithm>
#include <sstream>

namespace battle::load {

double MetricValue(const std::string& text, const std::string& name) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // The added space demands the full name: asking for "a_total" skips "a_total_x 5" as well as
    // samples with labels.
    if (line.rfind(name + " ", 0) != 0) continue;
    try {
      return std::stod(line.substr(name.size() + 1));
    } catch (const std::exception&) {
      return -1;
    }
  }
  return -1;
}

ServerFigures CompareMetrics(const std::string& before, const std::string& after, double seconds, double nowSeconds) {
  ServerFigures f;
  if (after.empty()) return f;
  f.known = true;
  f.memoryMiB = std::max(0.0, MetricValue(after, "process_resident_memory_bytes")) / (1024.0 * 1024.0);
  const double frames1 = MetricValue(after, "cubeshot_battle_frames_total");
  const double cpu1 = MetricValue(after, "process_cpu_seconds_total");
  const double start1 = MetricValue(after, "process_start_time_seconds");
  const double start0 = before.empty() ? -1 : MetricValue(before, "process_start_time_seconds");
  double frames0 = 0, cpu0 = 0;
  f.seconds = seconds;
  // Both sides are parsed from text the same way, so exact comparison works for an unchanged
  // process.
  if (!before.empty() && start0 == start1) {
    frames0 = MetricValue(before, "cubeshot_battle_frames_total");
    cpu0 = MetricValue(before, "process_cpu_seconds_total");
  } else {
    // A new process (or no first sample): everything it counted happened since its start.
    f.restarted = !before.empty();
    // A process started 4 s before the second sample is rated over 4 s. The lower bound keeps the
    // divisions below away from zero.
    f.seconds = start1 > 0 ? std::clamp(nowSeconds - start1, 0.001, seconds) : seconds;
  }
  // The max turns an absent metric, read as -1, into a rate of 0.
  f.framesPerSecond = std::max(0.0, frames1 - frames0) / f.seconds;
  f.cpuCores = std::max(0.0, cpu1 - cpu0) / f.seconds;
  return f;
}

}  // namespace battle::load
