// What the game's page (web/shell.html) and its browser test read from the running game. Nothing on the
// desktop, where the command line's --report does the same job.
//
//   window.cubeshot.report()      the final-state report of --report json, as it stands now (an object)
//   window.cubeshot.frameStats()  what the frames have cost so far (eng::FrameCost::Summary)
//   Module.onFirstFrame()      called by the game once its first frame is on the screen
#pragma once

#include <nlohmann/json.hpp>

#include <functional>

class PageHooks {
 public:
  using Source = std::function<nlohmann::json()>;

  // The hooks read these; they must stay valid for the life of the page.
  static void Attach(Source report, Source frameStats);
  // After every frame that was drawn.
  static void FrameShown();
};
