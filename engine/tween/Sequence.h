// A timeline of tweens and callbacks that plays as one tween. Tweens are placed at times from the start of
// the sequence (Insert) or one after another (Append); each reads its start value when its own time comes,
// so a later step starts from where an earlier one left the object. Callbacks run when the timeline passes
// their time; OnComplete runs at the end.
//
//     auto seq = eng::tween::NewSequence(world);
//     seq.Insert(0.0f, eng::tween::Move(item, scatter, d).SetEase(eng::Ease::OutSine))
//        .Insert(d, eng::tween::Move(item, target, fly).SetEase(eng::Ease::InOutSine))
//        .OnComplete([] { ... });
//
// A tween placed in a sequence is driven by it: it follows the sequence's clock (game or real time) and its
// own delay and loops count inside its slot (an infinite loop is played once). A child whose target is
// destroyed is skipped; the sequence itself dies with its link, which is the target of its first tween
// unless SetLink says otherwise.
#pragma once

#include "engine/tween/Tween.h"

namespace eng {

class Sequence : public Tween {
 public:
  Sequence() = default;

  // Places the tween at `atSeconds` from the start of the sequence.
  Sequence& Insert(float atSeconds, Tween tween);
  // Places the tween at the current end of the sequence.
  Sequence& Append(Tween tween);
  // Places the tween at the start time of the most recently placed tween.
  Sequence& Join(Tween tween);
  // Lengthens the sequence by a wait.
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

  // The Tween settings, returning the sequence for chaining. Sequences play their timeline linearly.
  Sequence& SetDelay(float seconds) { Tween::SetDelay(seconds); return *this; }
  Sequence& SetRealTime(bool on = true) { Tween::SetRealTime(on); return *this; }
  Sequence& SetLoops(int count, LoopType type = LoopType::Restart) { Tween::SetLoops(count, type); return *this; }
  Sequence& SetLink(ObjectRef object) { Tween::SetLink(object); return *this; }
  Sequence& OnComplete(std::function<void()> fn) { Tween::OnComplete(std::move(fn)); return *this; }
  Sequence& OnUpdate(std::function<void()> fn) { Tween::OnUpdate(std::move(fn)); return *this; }
  // A sequence has no value of its own to ease or offset; its tweens carry their own eases.
  Sequence& SetEase(Ease) = delete;
  Sequence& SetRelative(bool) = delete;

 private:
  friend class TweenSystem;
  Sequence(TweenSystem* system, std::uint32_t index, std::uint32_t generation)
      : Tween(system, index, generation) {}
};

}  // namespace eng
