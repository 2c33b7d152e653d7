/*
 * Passes pause, resume and quit to an analytics service and keeps its own list of them for the
 * report. analytics_ is never null, because the constructor puts in an in-memory recorder and Use
 * ignores null, so the other methods call it unchecked.
 */
#include "game/app/AnalyticsForwarder.h"

#include "engine/services/FileAnalytics.h"
#include "engine/services/RecordingAnalytics.h"

#include <nlohmann/json.hpp>

namespace game {

AnalyticsForwarder::AnalyticsForwarder() : analytics_(std::make_unique<eng::RecordingAnalytics>()) {}

// Defined here because the header only forward-declares eng::Analytics, and unique_ptr needs the
// full type to delete it.
AnalyticsForwarder::~AnalyticsForwarder() = default;

void AnalyticsForwarder::Use(std::unique_ptr<eng::Analytics> analytics) {
  if (analytics) analytics_ = std::move(analytics);
}

void AnalyticsForwarder::OnApplicationPause(bool paused) {
  if (paused) analytics_->Pause();
  else analytics_->Resume();
  sent_.emplace_back(paused ? "pause" : "resume");
}

void AnalyticsForwarder::Report(const GameManager& /*gm*/, nlohmann::json& out) const {
  out["sent"] = sent_;
  const auto* file = dynamic_cast<const eng::FileAnalytics*>(analytics_.get());
  out["to"] = file ? (file->writing() ? "file" : "log") : "memory";
}

void AnalyticsForwarder::OnDestroy() {
  // One world per process: its teardown is the app quitting.
  analytics_->Quit();
  sent_.emplace_back("quit");
  ProcessInstance::OnDestroy();
}

}  // namespace game
