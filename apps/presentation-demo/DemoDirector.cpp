/*
 * Plays the demo by itself as a repeating cycle: timed merges up to a quota, a short pause, then
 * the result panel. While the panel is open Update only runs the countdown, and play goes on once
 * a button listener registered in Start calls Resume. The merge count and the time since the last
 * merge drive the cycle, and both GameOver and Resume reset them.
 */
#include "apps/presentation-demo/DemoDirector.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <spdlog/spdlog.h>

#include "apps/presentation-demo/DemoHud.h"
#include "apps/presentation-demo/DemoLane.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "game/content/ContentLibrary.h"

namespace demo {
namespace {

constexpr int kTarget = 2048;

}  // namespace

DemoDirector::DemoDirector(DemoLane& lane, DemoHud& hud, game::ContentLibrary& content, eng::AudioSource& music,
                           eng::AudioSource& effects, DemoTimings timings)
    : lane_(lane), hud_(hud), content_(content), music_(music), effects_(effects), timings_(timings) {}

void DemoDirector::Start() {
  music_.SetClip(content_.Clip("music"));
  music_.SetLoop(true);
  music_.SetVolume(0.7f);
  music_.Play();
  hud_.SetScore(score_);
  hud_.SetBest(best_);
  hud_.SetTargetProgress(0.0f, kTarget);
  lane_.SetShots(shots_);
  hud_.reviveButton().AddListener([this] {
    Click("复活");
    effects_.PlayOneShot(content_.Clip("success"));
    lane_.Celebrate();
    Resume(false);
  });
  hud_.restartButton().AddListener([this] {
    Click("再来一局");
    Resume(true);
  });
  hud_.closeButton().AddListener([this] {
    Click("close");
    Resume(true);
  });
}

void DemoDirector::Update() {
  const float dt = world().clock().unscaledDeltaTime;
  if (hud_.resultOpen()) {
    // At zero only the revive button is disabled; the panel stays open for the other two. Rounding
    // up shows 1 until the time is really gone.
    if (countdownLeft_ > 0.0f) {
      countdownLeft_ = std::max(0.0f, countdownLeft_ - dt);
      hud_.SetCountdown(countdownLeft_ / timings_.countdown, static_cast<int>(std::ceil(countdownLeft_)));
      hud_.reviveButton().interactable = countdownLeft_ > 0.0f;
    }
    return;
  }
  sinceMerge_ += dt;
  if (merges_ >= timings_.mergesPerGame) {  // the last merge's flash fades, then the game is over
    if (sinceMerge_ + 1e-4f >= timings_.gameOverDelay) GameOver();
    return;
  }
  // The small tolerance stops accumulated float error from delaying a merge by a whole frame.
  if (sinceMerge_ + 1e-4f < timings_.mergeEvery) return;
  // Subtracting keeps the overshoot, so the average pace holds whatever the frame length.
  sinceMerge_ -= timings_.mergeEvery;
  Merge();
}

void DemoDirector::Merge() {
  const auto& cubes = lane_.cubes();
  if (cubes.empty()) return;
  // Walk the pile (every cube but the one waiting on the launcher, the first) from the small values at the
  // front to the large ones at the back, then start again.
  const std::size_t pile = cubes.size() > 1 ? cubes.size() - 1 : 1;
  // With 5 cubes the pile is 4, so the index runs 4, 3, 2, 1 and back to 4, never 0. A lone cube
  // is index 0.
  const std::size_t index = cubes.size() - 1 - static_cast<std::size_t>(nextCube_) % pile;
  nextCube_ = (nextCube_ + 1) % static_cast<int>(pile);
  lane_.Merge(index);
  effects_.PlayOneShot(content_.Clip("mix" + std::to_string(ladder_)));
  ladder_ = (ladder_ + 1) % 10;
  score_ += cubes[index].value;
  ++merges_;
  ++totalMerges_;
  lane_.SetShots(++shots_);
  hud_.SetScore(score_);
  // The bar starts over at each multiple of the target: a score of 2100 shows 52 / 2048.
  hud_.SetTargetProgress(std::min(1.0f, static_cast<float>(score_ % kTarget) / static_cast<float>(kTarget)), kTarget);
}

void DemoDirector::GameOver() {
  spdlog::info("demo: game over at {:.2f} s, score {}", world().clock().unscaledTime, score_);
  effects_.PlayOneShot(content_.Clip("failed"));
  merges_ = 0;
  sinceMerge_ = 0.0f;
  countdownLeft_ = timings_.countdown;
  hud_.SetCountdown(1.0f, static_cast<int>(std::ceil(countdownLeft_)));
  hud_.reviveButton().interactable = true;
  hud_.OpenResult(score_);
}

void DemoDirector::Resume(bool fresh) {
  hud_.CloseResult();
  if (fresh) {
    // Only a fresh start clears these; a revive keeps the score, shots and sound ladder but gets a
    // full new quota of merges.
    score_ = 0;
    shots_ = 0;
    lane_.SetShots(shots_);
    ladder_ = 0;
    hud_.SetScore(score_);
    hud_.SetTargetProgress(0.0f, kTarget);
  }
  merges_ = 0;
  sinceMerge_ = 0.0f;
}

void DemoDirector::Click(const char* button) {
  ++clicks_;
  spdlog::info("demo: {} clicked at {:.2f} s", button, world().clock().unscaledTime);
  effects_.PlayOneShot(content_.Clip("click"));
}

}  // namespace demo
