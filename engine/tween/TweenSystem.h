// The tween engine of a world: owns every running tween and sequence and advances them once a frame, after
// the timed sequences (step 5 of the frame loop), on game time or on real time per tween.
//
// A tween animates a value of up to four floats (packed in a glm::vec4) from the value it reads when it
// starts to an end value. Transform tweens (scale, position, rotation) write the transform directly; every
// other property goes through a getter and a setter, which is how UI colours, alphas, fills and anchored
// positions are animated by the layers that own those components. Each tween is bound to a target object
// and dies silently with it: no more writes and no callbacks once the object is destroyed.
//
// Storage is a pool of slots reused through a free list, with ids carrying a generation, so handles of
// finished tweens never reach a newer one. Advancing touches only the running slots and allocates nothing.
// A tween created during a frame starts advancing on the next frame; one of duration 0 and no delay takes
// its end value at once.
#pragma once

#include "engine/runtime/Handle.h"
#include "engine/runtime/WorldSystem.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

#include <glm/vec4.hpp>

#include <cstddef>
#include <deque>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace eng {

class Transform;
class World;

// What a transform tween writes.
enum class TransformProperty : std::uint8_t {
  LocalScale,
  Position,          // world position
  LocalPosition,
  Rotation,          // world rotation, shortest arc between quaternions
  LocalRotation,     // local rotation, shortest arc between quaternions
  EulerAngles,       // world Euler angles interpolated per axis (turns of more than 180 degrees)
  LocalEulerAngles,  // local Euler angles interpolated per axis
};

class TweenSystem final : public WorldSystem {
 public:
  using Getter = std::function<glm::vec4()>;
  using Setter = std::function<void(const glm::vec4&)>;
  // Axis masks of transform tweens: which components of the vector the tween writes.
  static constexpr std::uint8_t kAxisX = 1, kAxisY = 2, kAxisZ = 4, kAllAxes = 7;

  explicit TweenSystem(World& world);
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  // The world's tween system, added to it on first use.
  static TweenSystem& Of(World& world);

  // A tween of a value read through `get` and written through `set`, bound to `target` (an empty target
  // makes an unlinked tween). `to` holds the end value in its first components.
  Tween Create(ObjectRef target, Getter get, Setter set, const glm::vec4& to, float duration);
  // A tween of a transform's scale, position or rotation. For rotations given as quaternions `to` holds
  // (x, y, z, w); for the Euler properties, angles in degrees. `axes` limits which components are written.
  Tween CreateTransform(Transform& transform, TransformProperty property, const glm::vec4& to, float duration,
                        std::uint8_t axes = kAllAxes);
  // An empty sequence; fill it with Insert / Append before the next frame.
  Sequence CreateSequence();

  // Ends every tween and sequence linked to `target` (with complete: at their end values, callbacks run).
  // Returns how many were ended.
  int Kill(ObjectRef target, bool complete = false);
  int KillAll(bool complete = false);
  bool IsTweening(ObjectRef target) const;
  // Running tweens and sequences (not counting the tweens inside sequences).
  std::size_t ActiveCount() const;

  void SetDefaultEase(Ease ease) { defaultEase_ = ease; }
  Ease defaultEase() const { return defaultEase_; }

  // Step 5 of the frame: advances every running tween by the frame's game or real time.
  void OnLateFrame(World& world) override;
  // Advances by explicit times; OnLateFrame calls it with the clock's frame times.
  void Advance(float gameDt, float realDt);

 private:
  friend class Tween;
  friend class Sequence;

  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
  enum class Kind : std::uint8_t { Generic, Transform, Sequence };

  struct SeqItem {
    float at = 0.0f;
    std::uint32_t child = kNone;         // slot of a tween, or kNone for a callback
    std::uint32_t childGeneration = 0;
    std::function<void()> callback;
    bool fired = false;                  // callback run / child completion handled in this loop
  };

  // Fields read on every advance come first, so that a running tween touches two cache lines.
  struct Slot {
    std::uint32_t generation = 1;
    bool used = false;
    Kind kind = Kind::Generic;
    TransformProperty property = TransformProperty::LocalScale;
    std::uint8_t axes = kAllAxes;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    bool realTime = false;
    bool relative = false;
    bool paused = false;
    bool started = false;      // start value read
    bool finished = false;     // reached its end; completion pending
    bool killed = false;       // to be removed without callbacks
    bool linkExplicit = false;
    bool appliedAtOnce = false;  // duration 0: end value written when created
    bool completing = false;     // inside Kill(complete): callbacks may not complete it again
    std::uint32_t parent = kNone;  // owning sequence
    int loops = 1;
    float delay = 0.0f;
    float duration = 0.0f;
    std::int64_t currentLoop = 0;
    double elapsed = 0.0;      // time since creation (delay included); double: endless loops run for hours
    std::int64_t createdFrame = 0;
    ObjectRef target;
    ObjectRef link;
    glm::vec4 from{0.0f};
    glm::vec4 endValue{0.0f};  // `to`, made absolute when the tween starts
    std::function<void()> onUpdate;
    // Read when the tween starts, ends, or goes through a getter and a setter.
    glm::vec4 to{0.0f};
    Getter get;
    Setter set;
    std::function<void()> onComplete;
    std::vector<SeqItem> items;  // sequences only, ordered by time
    float seqDuration = 0.0f;
    float lastPlaced = 0.0f;     // start of the most recently placed tween (Join)
  };

  // The slot of a live (not killed) tween, or null.
  Slot* Get(std::uint32_t index, std::uint32_t generation);
  const Slot* Get(std::uint32_t index, std::uint32_t generation) const;
  bool IsActiveSlot(std::uint32_t index, std::uint32_t generation) const;
  std::uint32_t Allocate();
  void Free(std::uint32_t index);
  bool LinkAlive(const Slot& s) const;
  bool TargetAlive(const Slot& s) const;
  float TotalTime(const Slot& s) const;  // delay + loops x duration (infinite for endless loops)

  // Settings through handles.
  void SetDelay(std::uint32_t index, float seconds);
  void SetRelative(std::uint32_t index, bool on);
  void KillSlot(std::uint32_t index, bool complete);
  void ApplyAtOnceIfInstant(std::uint32_t index);
  void UndoAtOnce(std::uint32_t index);
  void Place(std::uint32_t sequence, float at, std::uint32_t child);
  void PlaceCallback(std::uint32_t sequence, float at, std::function<void()> fn);

  // Evaluation.
  void Start(Slot& s);
  void ApplyProgress(Slot& s, float progress);  // writes the value at linear progress in [0, 1]
  void Write(Slot& s, const glm::vec4& value);
  glm::vec4 Read(const Slot& s) const;
  // Moves slot s to time t since its start (delay included). forward: time runs forward (callbacks fire).
  // Returns true when t is at or past its end.
  bool Goto(std::uint32_t index, double t, bool forward);
  void GotoSequence(Slot& s, float position, bool forward);
  void OnLoopChange(Slot& s, std::int64_t loop);
  void RewindChildren(Slot& s);
  void RunComplete(Slot& s);
  void MarkKilled(Slot& s);  // the slot and, for a sequence, its tweens
  int KillMatching(Slot& s, ObjectRef target, bool complete);
  bool Tweens(const Slot& s, ObjectRef target) const;  // s or one of its steps animates target

  World& world_;
  Ease defaultEase_ = Ease::OutQuad;
  std::deque<Slot> slots_;  // a deque: slots keep their address while callbacks create tweens
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> active_;  // running top-level slots, in creation order
};

}  // namespace eng
