// A handle to one running tween (or sequence) of a TweenSystem. Handles are cheap values: copy them, keep
// them in fields, test them with IsActive(). A handle reads inactive once its tween has finished, been
// killed, or lost its target, and every setting on an inactive handle is a harmless no-op, so code never has
// to check before calling. Like object handles, tween handles must not outlive their world.
//
//     eng::tween::Scale(cube.transform(), 2.0f, 0.35f).SetEase(eng::Ease::OutSine).OnComplete([] { ... });
//
// Settings apply to the tween as a whole: the delay runs once before the first loop, the ease shapes each
// loop, the completion callback runs once after the last loop.
#pragma once

#include "engine/runtime/Handle.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace eng {

class TweenSystem;

enum class LoopType : std::uint8_t {
  Restart,  // every loop runs from the start value to the end value
  Yoyo,     // odd loops run back from the end value to the start value
};

class Tween {
 public:
  Tween() = default;

  // Eased progress curve (default: the system's default ease, OutQuad unless changed).
  Tween& SetEase(Ease ease);
  // Waits this long before starting; the start value is read when the wait is over.
  Tween& SetDelay(float seconds);
  // Advances on real (unscaled) time, so it goes on while the time scale is 0.
  Tween& SetRealTime(bool on = true);
  // count loops in all (1 = play once); -1 loops forever (never completes; kill it).
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  // The end value becomes an offset added to the start value.
  Tween& SetRelative(bool on = true);
  // The object whose destruction ends the tween silently. Defaults to the tween's target; an empty ref
  // unlinks the tween (it then runs until it ends or is killed).
  Tween& SetLink(ObjectRef object);
  // Runs once after the last loop, unless the linked object is gone by then.
  Tween& OnComplete(std::function<void()> fn);
  // Runs after every advance that changed the value.
  Tween& OnUpdate(std::function<void()> fn);

  // Ends the tween now. With complete, it first jumps to its end value and runs its completion callback
  // (an infinite loop jumps to the end of its current loop).
  void Kill(bool complete = false);
  // Jumps to the end value, runs the completion callback and ends.
  void Complete() { Kill(true); }
  void Pause();
  void Play();

  bool IsActive() const;
  bool IsPlaying() const;  // active and not paused
  // One loop, without the delay.
  float Duration() const;
  explicit operator bool() const { return IsActive(); }
  friend bool operator==(const Tween& a, const Tween& b) {
    return a.system_ == b.system_ && a.index_ == b.index_ && a.generation_ == b.generation_;
  }

 protected:
  friend class TweenSystem;
  friend class Sequence;
  Tween(TweenSystem* system, std::uint32_t index, std::uint32_t generation)
      : system_(system), index_(index), generation_(generation) {}

  TweenSystem* system_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace eng
