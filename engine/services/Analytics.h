// The analytics service: told of the app's pause, resume and quit, and of nothing else. Desktop builds
// write these to a local file (FileAnalytics); a phone build forwards them to its SDK.
#pragma once

namespace eng {

class Analytics {
 public:
  virtual ~Analytics() = default;

  virtual void Pause() = 0;   // the app went to the background
  virtual void Resume() = 0;  // the app came back
  virtual void Quit() = 0;    // the process is ending
};

}  // namespace eng
