/*
 * Turns each app event into one JSON line and appends it to a file held open for the object's
 * life. The three event calls share Append, which builds the line, writes it and flushes it.
 * Failures are logged and never reach the caller.
 */
#include "engine/services/FileAnalytics.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

namespace eng {

namespace {

std::string IsoUtc(std::chrono::system_clock::time_point now) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  // strftime has no milliseconds, so they are split off: 1798318260123 gives 1798318260 seconds,
  // and the remainder 123 is appended as ".123Z".
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char buffer[40];
  const std::size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &tm);
  std::snprintf(buffer + n, sizeof buffer - n, ".%03dZ", static_cast<int>(ms % 1000));
  return buffer;
}

}  // namespace

FileAnalytics::FileAnalytics(const std::filesystem::path& path) {
  std::error_code ec;
  // With an error code this doesn't throw; a folder that couldn't be made shows up as a failed
  // fopen below.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  file_ = std::fopen(path.c_str(), "a");
  if (!file_) spdlog::warn("analytics: cannot open {} for appending; events are not recorded", path.string());
}

FileAnalytics::~FileAnalytics() {
  if (file_) std::fclose(file_);
}

std::filesystem::path FileAnalytics::FileIn(const std::filesystem::path& dataDir) {
  return dataDir / "analytics.jsonl";
}

void FileAnalytics::Pause() { Append("pause"); }
void FileAnalytics::Resume() { Append("resume"); }
void FileAnalytics::Quit() { Append("quit"); }

void FileAnalytics::Append(std::string_view event) {
  // Read once, so both time fields name the same millisecond.
  const auto now = std::chrono::system_clock::now();
  nlohmann::json line = {
      {"event", event},
      {"time", IsoUtc(now)},
      {"unixMs", std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count()},
  };
  const std::string text = line.dump() + "\n";
  if (!file_) {
    spdlog::debug("analytics: {}", event);
    return;
  }
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0)
    spdlog::warn("analytics: writing the {} event failed", event);
}

}  // namespace eng
