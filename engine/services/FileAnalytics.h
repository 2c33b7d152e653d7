// Analytics as JSON lines appended to a local file, one object per event:
//   {"event":"pause","time":"2026-12-22T20:51:00.123Z","unixMs":1798318260123}
// Each line is written and flushed as the event happens, so a killed process keeps every event it
// reported. A file that cannot be opened is logged once; events then go to the debug log only.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "engine/services/Analytics.h"

namespace eng {

class FileAnalytics final : public Analytics {
 public:
  // Appends to `path`, creating it and its folder as needed.
  explicit FileAnalytics(const std::filesystem::path& path);
  ~FileAnalytics() override;
  FileAnalytics(const FileAnalytics&) = delete;
  FileAnalytics& operator=(const FileAnalytics&) = delete;

  // The usual place: "analytics.jsonl" in the data folder.
  static std::filesystem::path FileIn(const std::filesystem::path& dataDir);

  void Pause() override;
  void Resume() override;
  void Quit() override;

  bool writing() const { return file_ != nullptr; }

 private:
  void Append(std::string_view event);
  std::FILE* file_ = nullptr;
};

}  // namespace eng
