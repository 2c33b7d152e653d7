// The load generator's server figures from two /metrics samples: a server that restarted between them
// must not have the counters of two processes subtracted (negative frames per second), and a server that
// answers must never be reported as having no /metrics.
#include "apps/cubeshot-battle-load/ServerFigures.h"

#include <gtest/gtest.h>

namespace battle::load {
namespace {

std::string Sample(double start, double frames, double cpu, double rss = 100 * 1024 * 1024) {
  return "# HELP x y\n# TYPE cubeshot_battle_frames_total counter\ncubeshot_battle_frames_total " +
         std::to_string(frames) + "\nprocess_cpu_seconds_total " + std::to_string(cpu) +
         "\nprocess_resident_memory_bytes " + std::to_string(rss) + "\nprocess_start_time_seconds " +
         std::to_string(start) + "\n";
}

TEST(BattleLoadFigures, CountersOfOneProcessOnlyAreCompared) {
  struct Case {
    const char* what;
    std::string before, after;
    bool known, restarted;
    double framesPerSecond, cores, seconds;
  };
  const double now = 1000100;
  const Case cases[] = {
      {"one process", Sample(1000000, 5000, 10), Sample(1000000, 155000, 20), true, false, 15000, 1.0, 10},
      // Restarted 4 s before the end: the new process counted 60 000 frames and 4 CPU seconds in 4 s.
      {"restarted", Sample(1000000, 900000, 50), Sample(now - 4, 60000, 4), true, true, 15000, 1.0, 4},
      {"no first sample", "", Sample(1000000, 150000, 10), true, false, 15000, 1.0, 10},
      {"no answer at the end", Sample(1000000, 5000, 10), "", false, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    ServerFigures f = CompareMetrics(c.before, c.after, 10, now);
    EXPECT_EQ(f.known, c.known) << c.what;
    EXPECT_EQ(f.restarted, c.restarted) << c.what;
    if (!c.known) continue;
    EXPECT_NEAR(f.framesPerSecond, c.framesPerSecond, 1) << c.what;
    EXPECT_NEAR(f.cpuCores, c.cores, 0.01) << c.what;
    EXPECT_NEAR(f.seconds, c.seconds, 0.01) << c.what;
    EXPECT_NEAR(f.memoryMiB, 100, 0.01) << c.what;
  }
  EXPECT_EQ(MetricValue("a_total 3\na 4\n", "a"), 4);
  EXPECT_EQ(MetricValue("a x\n", "a"), -1);
}

}  // namespace
}  // namespace battle::load
