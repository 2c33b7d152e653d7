// The platform log: spdlog to stderr and, once a data folder is known, to a file in it.
// Everything logs through spdlog's default logger (spdlog::info, spdlog::warn, ...); this file only sets
// it up, so a test that never calls InitLog still gets plain stderr output.
#pragma once

#include <filesystem>
#include <string>

namespace eng {

struct LogOptions {
  std::filesystem::path file;  // empty: stderr only
  std::string level = "info";  // trace, debug, info, warn, error, off
  bool quiet = false;          // no stderr sink (the file still receives everything)
};

// Replaces the default logger. Safe to call more than once; a file that cannot be opened is reported on
// stderr and logging continues without it.
void InitLog(const LogOptions& options);

}  // namespace eng
