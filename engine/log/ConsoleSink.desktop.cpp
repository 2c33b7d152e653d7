/*
 * Builds the desktop's log sink: standard error, with spdlog's mutex around each write.
 */
#include "engine/log/internal/ConsoleSink.h"

#include <spdlog/sinks/stdout_color_sinks.h>

namespace eng {

spdlog::sink_ptr MakeConsoleSink() { return std::make_shared<spdlog::sinks::stderr_color_sink_mt>(); }

}  // namespace eng
