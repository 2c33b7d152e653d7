// Analytics events land as one JSON object per line, appended across runs.
#include "engine/services/FileAnalytics.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/store/TempDir.h"

namespace {

std::vector<nlohmann::json> Lines(const std::filesystem::path& path) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST(FileAnalytics, AppendsPauseResumeQuitAsJsonLines) {
  TempDir dir;
  const auto path = eng::FileAnalytics::FileIn(dir / "data");
  const auto before = std::chrono::system_clock::now();
  {
    eng::FileAnalytics analytics(path);
    EXPECT_TRUE(analytics.writing());
    analytics.Pause();
    analytics.Resume();
    // Written at once: a process killed now keeps both lines.
    EXPECT_EQ(Lines(path).size(), 2u);
  }
  {
    eng::FileAnalytics analytics(path);  // a second launch appends
    analytics.Quit();
  }
  const auto lines = Lines(path);
  ASSERT_EQ(lines.size(), 3u);
  const char* events[] = {"pause", "resume", "quit"};
  const auto beforeMs = std::chrono::duration_cast<std::chrono::milliseconds>(before.time_since_epoch()).count();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]["event"], events[i]);
    const std::string time = lines[i]["time"];
    EXPECT_EQ(time.size(), 24u) << time;  // 2026-12-22T20:51:00.123Z
    EXPECT_EQ(time.back(), 'Z');
    EXPECT_GE(lines[i]["unixMs"].get<long long>(), beforeMs);
  }
}

TEST(FileAnalytics, UnwritableFileIsLoggedNotFatal) {
  TempDir dir;
  std::filesystem::create_directories(dir / "analytics.jsonl");  // a folder where the file should be
  eng::FileAnalytics analytics(dir / "analytics.jsonl");
  EXPECT_FALSE(analytics.writing());
  analytics.Pause();
  analytics.Quit();
}

}  // namespace
