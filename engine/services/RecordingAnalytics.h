// An analytics output that sends nothing and keeps the events in order: for tests, and for runs that must
// not touch the disk (headless runs without a data folder, screenshots).
#pragma once

#include <string>
#include <vector>

#include "engine/services/Analytics.h"

namespace eng {

class RecordingAnalytics final : public Analytics {
 public:
  void Pause() override { events_.emplace_back("pause"); }
  void Resume() override { events_.emplace_back("resume"); }
  void Quit() override { events_.emplace_back("quit"); }

  const std::vector<std::string>& events() const { return events_; }

 private:
  std::vector<std::string> events_;
};

}  // namespace eng
