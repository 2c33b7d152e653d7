/*
 * Formats each log message in C++ and passes its bytes and length to a JavaScript function, which
 * picks the console method from spdlog's numeric level. The length travels with the text, so the
 * buffer needs no terminating zero.
 */
#include "engine/log/internal/ConsoleSink.h"

#include <emscripten.h>
#include <spdlog/details/null_mutex.h>
#include <spdlog/sinks/base_sink.h>

#include <mutex>

namespace eng {

namespace {

// clang-format off
EM_JS(void, ConsoleWrite, (int level, const char* text, int size), {
  const line = UTF8ToString(text, size);
  if (level >= 4) console.error(line);       // error, critical
  else if (level == 3) console.warn(line);
  else if (level == 2) console.info(line);
  else console.debug(line);                  // trace, debug
});
// clang-format on

// The page has one thread: no lock.
class BrowserConsoleSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    spdlog::memory_buf_t line;
    formatter_->format(msg, line);
    // The formatted text ends in a line break, but each console call is already its own entry, so
    // "saved\r\n" shrinks from 7 bytes to 5.
    std::size_t size = line.size();
    while (size > 0 && (line[size - 1] == '\n' || line[size - 1] == '\r')) --size;
    ConsoleWrite(static_cast<int>(msg.level), line.data(), static_cast<int>(size));
  }
  void flush_() override {}
};

}  // namespace

spdlog::sink_ptr MakeConsoleSink() { return std::make_shared<BrowserConsoleSink>(); }

}  // namespace eng
