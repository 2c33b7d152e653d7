// Tells the analytics service of the app's life and of nothing else: the app going to the background
// (pause), coming back (resume), and the process ending (quit, when the game's world is torn down).
// Gameplay reports no analytics events.
#pragma once

#include "engine/runtime/ProcessInstance.h"
#include "game/core/SessionPart.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {
class Analytics;
}

namespace game {

class AnalyticsForwarder : public eng::ProcessInstance<AnalyticsForwarder>, public SessionPart {
 public:
  AnalyticsForwarder();
  ~AnalyticsForwarder() override;

  // Where the events go (a file in the data folder, an SDK); by default they are only kept in memory.
  void Use(std::unique_ptr<eng::Analytics> analytics);
  eng::Analytics* analytics() const { return analytics_.get(); }
  // The events forwarded in this run, in order ("pause", "resume", "quit").
  const std::vector<std::string>& sent() const { return sent_; }

  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

  // SessionPart: the report's "analytics" section.
  const char* ReportSection() const override { return "analytics"; }
  void Report(const GameManager& gm, nlohmann::json& out) const override;

 private:
  std::unique_ptr<eng::Analytics> analytics_;
  std::vector<std::string> sent_;
};

}  // namespace game
