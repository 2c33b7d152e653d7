/*
 * Plays tweens and sequences that live in slots_, addressed by index and generation, with active_
 * listing them in the order they were made. Once a frame Advance adds time to those that play on
 * their own and calls Goto, which turns elapsed time into a loop and a position, then writes a
 * value through ApplyProgress or moves a sequence's steps through GotoSequence. Killing only marks
 * a slot; the sweep at the end of Advance frees it, so an index is not reused while the callbacks
 * of that pass run.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/runtime/Euler.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"

#include <spdlog/spdlog.h>

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kInfinite = std::numeric_limits<float>::infinity();

glm::vec4 Pack(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
// The glm constructor takes w first, whereas the packed vector holds it last.
glm::quat Unpack(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

bool IsRotation(TransformProperty p) {
  return p == TransformProperty::Rotation || p == TransformProperty::LocalRotation;
}

// Negative, infinite and NaN times all become 0, so a tween with such a duration is applied at
// once.
float SaneTime(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; }

}  // namespace

TweenSystem::TweenSystem(World& world) : world_(world) {
  active_.reserve(256);
  free_.reserve(256);
}

TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::Of(World& world) {
  // Each world gets its own system, created on first use.
  if (auto* s = world.GetSystem<TweenSystem>()) return *s;
  return world.AddSystem<TweenSystem>(world);
}

// ---- slots ----

TweenSystem::Slot* TweenSystem::Get(std::uint32_t index, std::uint32_t generation) {
  if (index >= slots_.size()) return nullptr;
  Slot& s = slots_[index];
  // A killed slot is already invisible here although it is freed later, and a reused slot has a
  // new generation, so old handles find nothing.
  return (s.used && !s.killed && s.generation == generation) ? &s : nullptr;
}

const TweenSystem::Slot* TweenSystem::Get(std::uint32_t index, std::uint32_t generation) const {
  return const_cast<TweenSystem*>(this)->Get(index, generation);
}

bool TweenSystem::IsActiveSlot(std::uint32_t index, std::uint32_t generation) const {
  const Slot* s = Get(index, generation);
  // A tween of duration 0 is finished from its creation and reads inactive, although Get still
  // finds it until the next Advance.
  if (!s || s->finished || !LinkAlive(*s) || !TargetAlive(*s)) return false;
  // A tween inside a sequence lives as long as the sequence does.
  while (s->parent != kNone) {
    s = &slots_[s->parent];
    if (!s->used || s->killed || s->finished || !LinkAlive(*s)) return false;
  }
  return true;
}

std::uint32_t TweenSystem::Allocate() {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  // The generation has to survive the reset, otherwise a handle to the slot's former tween could
  // match the new one.
  const std::uint32_t generation = s.generation;
  std::vector<SeqItem> items = std::move(s.items);  // keep the capacity
  items.clear();
  s = Slot{};
  s.items = std::move(items);
  s.generation = generation;
  s.used = true;
  s.ease = defaultEase_;
  s.createdFrame = world_.clock().frameCount;
  return index;
}

void TweenSystem::Free(std::uint32_t index) {
  Slot& s = slots_[index];
  if (!s.used) return;
  s.used = false;
  // Makes existing handles to this slot stale. Zero is skipped on wraparound because default
  // handles carry it.
  if (++s.generation == 0) s.generation = 1;
  // Dropping the functions now releases what they captured, instead of when the slot is next used.
  s.get = nullptr;
  s.set = nullptr;
  s.onComplete = nullptr;
  s.onUpdate = nullptr;
  s.target.Reset();
  s.link.Reset();
  for (const SeqItem& item : s.items) {
    // Steps belong to their sequence and are freed with it. The generation check leaves a slot
    // alone that has been given to another tween since.
    if (item.child != kNone && item.child < slots_.size() && slots_[item.child].generation == item.childGeneration) {
      Free(item.child);
    }
  }
  s.items.clear();
  free_.push_back(index);
}

// An empty link counts as alive, so an unlinked tween runs until it ends or is killed. TargetAlive
// treats an empty target the same way.
bool TweenSystem::LinkAlive(const Slot& s) const { return s.link.Id().IsNull() || s.link.Get() != nullptr; }

bool TweenSystem::TargetAlive(const Slot& s) const {
  return s.target.Id().IsNull() || s.target.Get() != nullptr;
}

float TweenSystem::TotalTime(const Slot& s) const {
  const float d = s.kind == Kind::Sequence ? s.seqDuration : s.duration;
  // With a length of 0 an endless loop has nothing to repeat and counts as a single pass.
  if (s.loops < 0 && d > 0.0f) return kInfinite;
  // The delay counts once: delay 0.5, duration 2 and 3 loops give 6.5 seconds.
  return s.delay + d * static_cast<float>(std::max(1, s.loops));
}

// ---- creation ----

Tween TweenSystem::Create(ObjectRef target, Getter get, Setter set, const glm::vec4& to, float duration) {
  if (!get || !set) return {};
  // An empty target is allowed, but one whose object is already gone yields an empty handle.
  if (!target.Id().IsNull() && !target.Get()) return {};
  const std::uint32_t index = Allocate();
  Slot& s = slots_[index];
  s.kind = Kind::Generic;
  s.target = target;
  s.link = target;
  s.get = std::move(get);
  s.set = std::move(set);
  s.to = to;
  s.duration = SaneTime(duration);
  active_.push_back(index);
  ApplyAtOnceIfInstant(index);
  return Tween(this, index, s.generation);
}

Tween TweenSystem::CreateTransform(Transform& transform, TransformProperty property, const glm::vec4& to,
                                   float duration, std::uint8_t axes) {
  GameObject& object = transform.gameObject();
  if (object.destroyed()) return {};
  const std::uint32_t index = Allocate();
  Slot& s = slots_[index];
  s.kind = Kind::Transform;
  s.property = property;
  // A rotation is blended as a whole quaternion, so an axis mask does not apply to it.
  s.axes = IsRotation(property) ? kAllAxes : static_cast<std::uint8_t>(axes & kAllAxes);
  s.target = object.ref();
  s.link = s.target;
  s.to = to;
  s.duration = SaneTime(duration);
  active_.push_back(index);
  ApplyAtOnceIfInstant(index);
  return Tween(this, index, s.generation);
}

// Unless it is paused or delayed, the next Advance starts the sequence, and from then on it takes
// no more steps.
Sequence TweenSystem::CreateSequence() {
  const std::uint32_t index = Allocate();
  Slot& s = slots_[index];
  s.kind = Kind::Sequence;
  s.ease = Ease::Linear;
  active_.push_back(index);
  return Sequence(this, index, s.generation);
}

// Writes the end value of a tween without duration right at creation. It is marked finished but
// not killed, so the next Advance still runs its completion callback, and appliedAtOnce lets a
// setting chained afterwards take the write back.
void TweenSystem::ApplyAtOnceIfInstant(std::uint32_t index) {
  Slot& s = slots_[index];
  if (s.kind == Kind::Sequence || s.duration > 0.0f || s.delay > 0.0f || s.parent != kNone || s.started) return;
  if (!TargetAlive(s)) return;
  Start(s);
  Write(s, s.endValue);
  s.finished = true;
  s.appliedAtOnce = true;
}

// Puts the start value back and clears the flags, so the tween can start again later under its
// changed settings.
void TweenSystem::UndoAtOnce(std::uint32_t index) {
  Slot& s = slots_[index];
  if (!s.appliedAtOnce) return;
  if (TargetAlive(s)) Write(s, s.from);
  s.appliedAtOnce = false;
  s.started = false;
  s.finished = false;
}

void TweenSystem::SetDelay(std::uint32_t index, float seconds) {
  Slot& s = slots_[index];
  s.delay = SaneTime(seconds);
  if (s.delay > 0.0f) UndoAtOnce(index);
}

void TweenSystem::SetRelative(std::uint32_t index, bool on) {
  Slot& s = slots_[index];
  if (s.relative == on) return;
  // Undoing first lets the second start read the original value. With x at 3 and a target of 2,
  // creation writes 2; turning relative on restores 3 and then writes 5. On a tween already
  // playing the flag has no effect, since Start has fixed its end value.
  const bool redo = s.appliedAtOnce;
  UndoAtOnce(index);
  s.relative = on;
  if (redo) ApplyAtOnceIfInstant(index);
}

void TweenSystem::Place(std::uint32_t sequence, float at, std::uint32_t child) {
  Slot& q = slots_[sequence];
  Slot& c = slots_[child];
  if (q.started) {
    spdlog::warn("tween: a sequence takes no new steps once it has started playing");
    return;
  }
  // The step stays in active_ until the next sweep, but a set parent makes the passes over that
  // list skip it.
  if (c.parent != kNone || child == sequence) {
    spdlog::warn("tween: a tween can be placed in one sequence only");
    return;
  }
  // Walks up from the sequence through its parents. A cycle would make the recursive passes over
  // steps run without end.
  for (std::uint32_t p = q.parent; p != kNone; p = slots_[p].parent) {
    if (p == child) {
      spdlog::warn("tween: a sequence cannot be placed inside itself");
      return;
    }
  }
  if (c.started && !c.appliedAtOnce) {
    spdlog::warn("tween: a tween that has already started cannot be placed in a sequence");
    return;
  }
  // A step of duration 0 has already written its value; it is taken back here and written when the
  // timeline reaches the step.
  UndoAtOnce(child);
  if (c.loops < 0) {
    spdlog::warn("tween: an endless loop inside a sequence plays once");
    c.loops = 1;
  }
  c.parent = sequence;
  at = SaneTime(at);
  SeqItem item;
  item.at = at;
  item.child = child;
  item.childGeneration = c.generation;
  // upper_bound puts a step behind others with the same time, so equal times play in the order
  // they were placed.
  auto pos = std::upper_bound(q.items.begin(), q.items.end(), at,
                              [](float t, const SeqItem& i) { return t < i.at; });
  q.items.insert(pos, std::move(item));
  // The step's own delay and loops count: placed at 1.0 with delay 0.5 and duration 2, it ends at
  // 3.5.
  q.seqDuration = std::max(q.seqDuration, at + TotalTime(c));
  q.lastPlaced = at;
  if (!q.linkExplicit && q.link.Id().IsNull()) q.link = c.kind == Kind::Sequence ? c.link : c.target;
}

void TweenSystem::PlaceCallback(std::uint32_t sequence, float at, std::function<void()> fn) {
  Slot& q = slots_[sequence];
  if (q.started) {
    spdlog::warn("tween: a sequence takes no new steps once it has started playing");
    return;
  }
  at = SaneTime(at);
  SeqItem item;
  item.at = at;
  item.callback = std::move(fn);
  auto pos = std::upper_bound(q.items.begin(), q.items.end(), at,
                              [](float t, const SeqItem& i) { return t < i.at; });
  q.items.insert(pos, std::move(item));
  // Unlike Place, this leaves lastPlaced and the link alone.
  q.seqDuration = std::max(q.seqDuration, at);
}

// ---- reading and writing values ----

glm::vec4 TweenSystem::Read(const Slot& s) const {
  if (s.kind == Kind::Generic) return s.get();
  GameObject* o = s.target.Get();
  if (!o) return s.from;
  const Transform& t = o->transform();
  switch (s.property) {
    case TransformProperty::LocalScale: return glm::vec4(t.localScale(), 0.0f);
    case TransformProperty::Position: return glm::vec4(t.position(), 0.0f);
    case TransformProperty::LocalPosition: return glm::vec4(t.localPosition(), 0.0f);
    case TransformProperty::Rotation: return Pack(t.rotation());
    case TransformProperty::LocalRotation: return Pack(t.localRotation());
    case TransformProperty::EulerAngles: return glm::vec4(t.eulerAngles(), 0.0f);
    case TransformProperty::LocalEulerAngles: return glm::vec4(t.localEulerAngles(), 0.0f);
  }
  return s.from;
}

void TweenSystem::Write(Slot& s, const glm::vec4& value) {
  if (s.kind == Kind::Generic) {
    s.set(value);
    return;
  }
  GameObject* o = s.target.Get();
  if (!o) return;
  Transform& t = o->transform();
  if (IsRotation(s.property)) {
    // Brings the blended quaternion back to unit length before it reaches the transform.
    const glm::quat q = glm::normalize(Unpack(value));
    if (s.property == TransformProperty::Rotation) t.SetRotation(q); else t.SetLocalRotation(q);
    return;
  }
  glm::vec3 v(value);
  if (s.axes != kAllAxes) {
    // Single-axis tweens leave the other axes to whoever else moves the object.
    glm::vec3 cur(Read(s));
    for (int i = 0; i < 3; ++i) {
      // Bit 0 is x, bit 1 is y and bit 2 is z, so a mask of 2 changes y alone.
      if (s.axes & (1u << i)) cur[i] = v[i];
    }
    v = cur;
  }
  switch (s.property) {
    case TransformProperty::LocalScale: t.SetLocalScale(v); break;
    case TransformProperty::Position: t.SetPosition(v); break;
    case TransformProperty::LocalPosition: t.SetLocalPosition(v); break;
    case TransformProperty::EulerAngles: t.SetEulerAngles(v); break;
    case TransformProperty::LocalEulerAngles: t.SetLocalEulerAngles(v); break;
    default: break;
  }
}

// Fixes the start and end values when the delay is over rather than at creation, so the tween sets
// out from wherever the object is by then.
void TweenSystem::Start(Slot& s) {
  s.started = true;
  if (s.kind == Kind::Sequence) {
    // Settings of the steps may have changed since they were placed.
    float d = 0.0f;
    for (const SeqItem& item : s.items) {
      const Slot* c = item.child != kNone ? &slots_[item.child] : nullptr;
      d = std::max(d, item.at + (c ? TotalTime(*c) : 0.0f));
    }
    // The longer of the two lengths stays, since an interval appended at the end is recorded in
    // seqDuration and in no step.
    s.seqDuration = std::max(s.seqDuration, d);
    return;
  }
  s.from = Read(s);
  if (s.kind == Kind::Transform && IsRotation(s.property)) {
    // Multiplying the offset on the right turns the object about its own axes as they stand at the
    // start.
    s.endValue = s.relative ? Pack(Unpack(s.from) * Unpack(s.to)) : s.to;
    return;
  }
  s.endValue = s.relative ? s.from + s.to : s.to;
  if (s.kind == Kind::Transform && s.axes != kAllAxes) {
    // Axes outside the mask get their start value as end value, so interpolation keeps them
    // constant.
    glm::vec4 end = s.from;
    for (int i = 0; i < 3; ++i) {
      if (s.axes & (1u << i)) end[i] = s.endValue[i];
    }
    s.endValue = end;
  }
}

void TweenSystem::ApplyProgress(Slot& s, float progress) {
  // Writes the stored end value itself, free of interpolation rounding.
  if (progress >= 1.0f) {
    Write(s, s.endValue);
    return;
  }
  const float e = EaseValue(s.ease, progress);
  if (s.kind == Kind::Transform && IsRotation(s.property)) {
    // slerp takes the shorter way round, so a rotation tween turns by at most half a turn.
    Write(s, Pack(glm::slerp(Unpack(s.from), Unpack(s.endValue), e)));
    return;
  }
  Write(s, e == 0.0f ? s.from : s.from + (s.endValue - s.from) * e);
}

// ---- playing ----

bool TweenSystem::Goto(std::uint32_t index, double t, bool forward) {
  Slot& s = slots_[index];
  if (t < static_cast<double>(s.delay)) {
    // Before its slot in a sequence: a step already played is put back to where it started.
    if (s.started) {
      if (s.kind == Kind::Sequence) RewindChildren(s); else Write(s, s.from);
    }
    return false;
  }
  if (!s.started) Start(s);
  const float d = s.kind == Kind::Sequence ? s.seqDuration : s.duration;
  const double u = t - static_cast<double>(s.delay);
  bool done = false;
  std::int64_t loop = 0;
  float pos = 0.0f;
  if (d <= 0.0f) {
    done = true;
    pos = d;
  } else if (s.loops >= 0 && u >= static_cast<double>(d) * s.loops) {
    done = true;
    loop = s.loops - 1;
    pos = d;
  } else {
    // With delay 0.5, duration 2 and 3 loops, t = 5.5 gives u = 5, so loop 2 (counted from 0) at
    // position 1. From u = 6 on, the branch above keeps it at the end of loop 2.
    const double loops = std::floor(u / d);
    loop = static_cast<std::int64_t>(loops);
    if (s.loops >= 0) loop = std::min<std::int64_t>(loop, s.loops - 1);
    pos = std::clamp(static_cast<float>(u - static_cast<double>(d) * loops), 0.0f, d);
  }
  if (loop != s.currentLoop) OnLoopChange(s, loop);
  // Odd loops run the same span in reverse: with duration 2, position 0.5 of loop 1 lands at 1.5.
  // A yoyo of two loops therefore ends on its start value.
  const bool backward = s.loopType == LoopType::Yoyo && (loop % 2) == 1;
  const float local = backward ? d - pos : pos;
  if (s.kind == Kind::Sequence) {
    GotoSequence(s, local, forward && !backward);
  } else {
    ApplyProgress(s, d > 0.0f ? local / d : 1.0f);
  }
  if (s.onUpdate) s.onUpdate();
  return done;
}

void TweenSystem::OnLoopChange(Slot& s, std::int64_t loop) {
  s.currentLoop = loop;
  if (s.kind != Kind::Sequence) return;
  for (SeqItem& item : s.items) item.fired = false;
  // A restarting timeline puts its steps back; a yoyo one is already back at its start.
  if (s.loopType == LoopType::Restart) RewindChildren(s);
}

void TweenSystem::RewindChildren(Slot& s) {
  // Latest first, so that the earliest step's start value is what remains.
  for (std::size_t i = s.items.size(); i-- > 0;) {
    SeqItem& item = s.items[i];
    item.fired = false;
    if (item.child == kNone) continue;
    Slot* c = Get(item.child, item.childGeneration);
    if (!c) continue;
    // The started flag stays set, so a later loop reuses the start and end values of the first one
    // instead of reading the object again.
    c->currentLoop = 0;
    if (!c->started || !TargetAlive(*c)) continue;
    if (c->kind == Kind::Sequence) RewindChildren(*c); else Write(*c, c->from);
  }
}

void TweenSystem::GotoSequence(Slot& s, float position, bool forward) {
  // Steps in time order: a step that starts after another one ended reads the value that one left.
  for (std::size_t i = 0; i < s.items.size(); ++i) {
    // A callback of an earlier step may have killed this sequence.
    if (s.killed) return;
    SeqItem& item = s.items[i];
    if (item.child == kNone) {
      // The fired flag keeps a callback from running again on each later advance; OnLoopChange and
      // RewindChildren clear it.
      if (forward && !item.fired && position >= item.at) {
        item.fired = true;
        if (item.callback && LinkAlive(s)) item.callback();
      }
      continue;
    }
    Slot* c = Get(item.child, item.childGeneration);
    if (!c || !TargetAlive(*c) || !LinkAlive(*c)) continue;  // its object is gone: skipped
    // Steps that have ended are visited too and write their end value again. Where two steps drive
    // the same value, the later one in the list writes last and wins.
    const bool childDone = Goto(item.child, static_cast<double>(position) - item.at, forward);
    if (childDone && forward && !item.fired) {
      item.fired = true;
      Slot& cs = slots_[item.child];
      if (cs.onComplete && LinkAlive(cs)) cs.onComplete();
    }
  }
}

void TweenSystem::RunComplete(Slot& s) {
  s.finished = true;
  s.killed = true;  // removed at the end of this advance; a Kill from the callback is a no-op
  if (s.onComplete && LinkAlive(s) && TargetAlive(s)) s.onComplete();
}

// Marks the steps as well, so their handles read inactive at once. No value is written and no
// callback runs.
void TweenSystem::MarkKilled(Slot& s) {
  s.killed = true;
  for (const SeqItem& item : s.items) {
    if (Slot* c = Get(item.child, item.childGeneration)) MarkKilled(*c);
  }
}

void TweenSystem::KillSlot(std::uint32_t index, bool complete) {
  Slot& s = slots_[index];
  if (!s.used || s.killed || s.completing) return;
  // Moving to the end can run callbacks that kill this same tween; the flag turns such a nested
  // call into a no-op.
  s.completing = true;
  if (complete && LinkAlive(s) && TargetAlive(s)) {
    // A tween of duration 0 has already written its end value, so just its callback is left to
    // run.
    if (!s.finished) {
      double end = TotalTime(s);
      if (!std::isfinite(end)) {
        const double d = s.kind == Kind::Sequence ? s.seqDuration : s.duration;
        end = s.delay + d * (static_cast<double>(s.currentLoop) + 1.0);
      }
      Goto(index, end, true);
    }
    if (!s.killed) {
      s.killed = true;
      s.finished = true;
      if (s.onComplete && LinkAlive(s)) s.onComplete();
    }
  }
  MarkKilled(slots_[index]);
}

int TweenSystem::KillMatching(Slot& s, ObjectRef target, bool complete) {
  int n = 0;
  for (std::size_t i = 0; i < s.items.size(); ++i) {
    // A copy, because completing a step runs callbacks, and those can insert into the items of a
    // sequence that has not started yet.
    const SeqItem item = s.items[i];
    Slot* c = Get(item.child, item.childGeneration);
    if (!c) continue;
    if (c->target == target || c->link == target) {
      // A matching step that is itself a sequence goes as a whole and counts as one.
      KillSlot(item.child, complete);
      ++n;
    } else if (c->kind == Kind::Sequence) {
      n += KillMatching(*c, target, complete);
    }
  }
  return n;
}

int TweenSystem::Kill(ObjectRef target, bool complete) {
  // Sequences have no target of their own, so an empty ref is turned away before any comparison.
  if (target.Id().IsNull()) return 0;
  int n = 0;
  // Completion callbacks may create tweens, which are appended to active_. Fixing the count first
  // spares them.
  const std::size_t count = active_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t index = active_[i];
    Slot& s = slots_[index];
    if (!s.used || s.killed || s.parent != kNone) continue;
    if (s.target == target || s.link == target) {
      KillSlot(index, complete);
      ++n;
    } else if (s.kind == Kind::Sequence) {
      n += KillMatching(s, target, complete);
    }
  }
  return n;
}

int TweenSystem::KillAll(bool complete) {
  int n = 0;
  const std::size_t count = active_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t index = active_[i];
    Slot& s = slots_[index];
    if (!s.used || s.killed || s.parent != kNone) continue;
    KillSlot(index, complete);
    ++n;
  }
  return n;
}

bool TweenSystem::Tweens(const Slot& s, ObjectRef target) const {
  // A paused tween matches too; being paused does not enter into it.
  if (s.target == target || s.link == target) return true;
  for (const SeqItem& item : s.items) {
    const Slot* c = Get(item.child, item.childGeneration);
    if (c && Tweens(*c, target)) return true;
  }
  return false;
}

bool TweenSystem::IsTweening(ObjectRef target) const {
  if (target.Id().IsNull()) return false;
  for (std::uint32_t index : active_) {
    const Slot& s = slots_[index];
    if (!s.used || s.killed || s.finished || s.parent != kNone) continue;
    if (Tweens(s, target)) return true;
  }
  return false;
}

// A sequence counts as one, however many steps it holds.
std::size_t TweenSystem::ActiveCount() const {
  std::size_t n = 0;
  for (std::uint32_t index : active_) {
    const Slot& s = slots_[index];
    if (s.used && !s.killed && !s.finished && s.parent == kNone && LinkAlive(s) && TargetAlive(s)) ++n;
  }
  return n;
}

void TweenSystem::OnLateFrame(World& world) {
  const Clock& c = world.clock();
  Advance(c.deltaTime, c.unscaledDeltaTime);
}

void TweenSystem::Advance(float gameDt, float realDt) {
  const std::int64_t frame = world_.clock().frameCount;
  // Tweens created by callbacks during this pass are appended and wait for the next frame.
  const std::size_t count = active_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t index = active_[i];
    Slot& s = slots_[index];
    // A step that was placed since the last sweep is still listed here, but its sequence moves it.
    if (!s.used || s.killed || s.parent != kNone) continue;
    if (!LinkAlive(s) || !TargetAlive(s)) {
      MarkKilled(s);  // died with its object: no writes, no callbacks
      continue;
    }
    if (s.finished) {
      RunComplete(s);  // duration 0: the value was written when it was made
      continue;
    }
    if (s.paused) continue;
    // A tween made during this frame starts now (reads its start value, runs steps at time 0) and
    // advances from the next frame on.
    if (s.createdFrame != frame) s.elapsed += s.realTime ? realDt : gameDt;
    const bool done = Goto(index, s.elapsed, true);
    Slot& after = slots_[index];
    if (done && !after.killed) RunComplete(after);
  }
  // Drop what ended, keeping the order of the rest (the later of two tweens of one value wins).
  std::size_t kept = 0;
  for (std::size_t i = 0; i < active_.size(); ++i) {
    const std::uint32_t index = active_[i];
    Slot& s = slots_[index];
    // Freeing a sequence earlier in this loop has freed its steps too, and those may still be
    // listed further on.
    if (!s.used) continue;
    if (s.parent != kNone) continue;  // now driven by its sequence
    if (s.killed) {
      Free(index);
      continue;
    }
    active_[kept++] = index;
  }
  active_.resize(kept);
}

}  // namespace eng
