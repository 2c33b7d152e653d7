// Where the log goes when it is not quiet: standard error, in colour, on the desktop; the browser's console
// in a page, each level through its own console method (errors as console.error, warnings as
// console.warn, ...), so the browser's tools and tests tell them apart.
#pragma once

#include <spdlog/common.h>

namespace eng {

spdlog::sink_ptr MakeConsoleSink();

}  // namespace eng
