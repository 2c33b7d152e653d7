#include "engine/log/Assert.h"

#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>

namespace eng {

void AssertFailed(std::string_view condition, std::string_view message, const char* file, int line) {
  // Straight to stderr, which is unbuffered and where the developer (and a death test) looks; what the log
  // still holds goes out first.
  spdlog::default_logger()->flush();
  std::fprintf(stderr, "assertion failed: %.*s (%.*s) at %s:%d\n", static_cast<int>(message.size()), message.data(),
               static_cast<int>(condition.size()), condition.data(), file, line);
  std::abort();
}

}  // namespace eng
