// The page's side of the hooks: exported functions the page's script calls (web/pre.js wraps them as
// window.cubeshot), and calls into the page.
#include "apps/cubeshot/PageHooks.h"

#include <emscripten.h>

#include <string>

namespace {

PageHooks::Source gReport;
PageHooks::Source gFrameStats;
bool gFirstFrameShown = false;

}  // namespace

void PageHooks::Attach(Source report, Source frameStats) {
  gReport = std::move(report);
  gFrameStats = std::move(frameStats);
}

void PageHooks::FrameShown() {
  if (gFirstFrameShown) return;
  gFirstFrameShown = true;
  EM_ASM({
    if (Module['onFirstFrame']) Module['onFirstFrame']();
  });
}

// JSON text ("null" before the game has started); valid until the next call.
static const char* Text(const PageHooks::Source& source) {
  static std::string text;
  text = source ? source().dump() : "null";
  return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* cubeshot_report() { return Text(gReport); }
extern "C" EMSCRIPTEN_KEEPALIVE const char* cubeshot_frame_stats() { return Text(gFrameStats); }
