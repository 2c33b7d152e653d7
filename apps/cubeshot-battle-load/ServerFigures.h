// What a server spent over a load run, from two samples of its /metrics: frames relayed per second, CPU
// cores and resident memory. A server that restarted between the samples (its start time differs) has
// counters of two processes, which must not be subtracted: its figures then cover the new process only.
#pragma once

#include <string>

namespace battle::load {

struct ServerFigures {
  bool known = false;       // /metrics answered at the end of the run
  bool restarted = false;   // the process changed between the samples
  double seconds = 0;       // the window the figures cover
  double framesPerSecond = 0;
  double cpuCores = 0;
  double memoryMiB = 0;
};

// The value of the sample `name` ("name value" on a line of its own) in a /metrics text; -1 if absent.
double MetricValue(const std::string& text, const std::string& name);

// `before` and `after` are /metrics texts (empty: no answer) taken `seconds` apart, the second at wall-clock
// time `nowSeconds` (seconds since the Unix epoch).
ServerFigures CompareMetrics(const std::string& before, const std::string& after, double seconds, double nowSeconds);

}  // namespace battle::load
