// The world's clocks. One frame advances game time by the scaled frame time and real time by the unscaled
// one; a time scale of 0 stops game time (and with it physics, game-time waits and game-time tweens) while
// real time goes on.
#pragma once

#include <cstdint>

namespace eng {

struct Clock {
  static constexpr float kFixedDeltaTime = 0.02f;  // one physics step of game time

  float deltaTime = 0.0f;          // scaled frame time (the fixed step while fixed steps run)
  float unscaledDeltaTime = 0.0f;  // real frame time
  float timeScale = 1.0f;          // 0 pauses game time
  double time = 0.0;               // game seconds since the world started
  double unscaledTime = 0.0;       // real seconds since the world started
  std::int64_t frameCount = 0;     // frames begun so far
  int targetFrameRate = 64;        // frames per second the window loop paces itself to
  bool inFixedStep = false;        // true while components' fixed steps and physics run

  // Starts a frame that lasted `unscaledDt` real seconds.
  void BeginFrame(float unscaledDt) {
    if (unscaledDt < 0.0f) unscaledDt = 0.0f;
    unscaledDeltaTime = unscaledDt;
    deltaTime = unscaledDt * (timeScale > 0.0f ? timeScale : 0.0f);
    time += deltaTime;
    unscaledTime += unscaledDt;
    ++frameCount;
  }

  // Real time passing while the app is in the background: no frame of the game, no game time.
  void PassPausedTime(float unscaledDt) {
    if (unscaledDt < 0.0f) unscaledDt = 0.0f;
    unscaledDeltaTime = unscaledDt;
    deltaTime = 0.0f;
    unscaledTime += unscaledDt;
  }
};

}  // namespace eng
