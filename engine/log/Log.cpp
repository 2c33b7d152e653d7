/*
 * Collects up to two sinks, console and file, into a new logger and installs it as spdlog's
 * default in the last step. With neither sink the logger simply drops what it gets.
 */
#include "engine/log/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <vector>

#include "engine/log/internal/ConsoleSink.h"

namespace eng {

void InitLog(const LogOptions& options) {
  std::vector<spdlog::sink_ptr> sinks;
  if (!options.quiet) sinks.push_back(MakeConsoleSink());
  if (!options.file.empty()) {
    try {
      std::error_code ec;
      std::filesystem::create_directories(options.file.parent_path(), ec);
      // False means append, so earlier runs stay in the file.
      sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(options.file.string(), false));
    } catch (const spdlog::spdlog_ex& e) {
      // The new logger is not installed yet, so this goes through the previous default logger.
      spdlog::error("log file {} cannot be opened: {}", options.file.string(), e.what());
    }
  }
  auto logger = std::make_shared<spdlog::logger>("cubeshot", sinks.begin(), sinks.end());
  logger->set_level(spdlog::level::from_str(options.level));
  logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
  logger->flush_on(spdlog::level::warn);
  spdlog::set_default_logger(logger);
}

}  // namespace eng
