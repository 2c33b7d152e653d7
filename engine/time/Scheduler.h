// Runs timed sequences and delayed calls between frames (step 4 of the frame loop).
//
// Everything is bound to an owner (an object key) and a tag (the component that started it), so that the
// whole lot can be stopped when the component asks or the object is destroyed. Delayed calls carry a name,
// which is how the game cancels or asks about them ("is `SetCanOver` still pending?").
#pragma once

#include "engine/time/Clock.h"
#include "engine/time/Routine.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Scheduler {
 public:
  using OwnerKey = std::uint64_t;
  using Tag = const void*;

  explicit Scheduler(const Clock& clock) : clock_(clock) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Runs the routine at once up to its first wait, then between frames until it ends.
  RoutineHandle Start(OwnerKey owner, Tag tag, Routine routine);
  void Stop(RoutineHandle handle);
  bool IsRunning(RoutineHandle handle) const;

  // Calls fn after `delay` seconds of game time; 0 means at the next resume. Calls of one name do not
  // replace each other: all of them run unless cancelled.
  void Invoke(OwnerKey owner, Tag tag, std::string name, float delay, std::function<void()> fn);
  // Same, on real time (goes on while the time scale is 0).
  void InvokeRealtime(OwnerKey owner, Tag tag, std::string name, float delay, std::function<void()> fn);
  void Cancel(OwnerKey owner, Tag tag, std::string_view name);  // every pending call of that name
  void CancelAll(OwnerKey owner, Tag tag);
  bool IsPending(OwnerKey owner, Tag tag, std::string_view name) const;
  bool IsPending(OwnerKey owner, Tag tag) const;

  // Stops the routines of a component (its delayed calls stay).
  void StopRoutines(OwnerKey owner, Tag tag);
  // Stops every routine and cancels every call of a component, or of a whole object.
  void StopTag(OwnerKey owner, Tag tag);
  void StopOwner(OwnerKey owner);

  // Step 4 of the frame: resumes what is due.
  void Update();

  std::size_t RoutineCount() const;
  std::size_t PendingCallCount() const { return calls_.size(); }

 private:
  struct Entry {
    std::uint64_t id = 0;
    OwnerKey owner = 0;
    Tag tag = nullptr;
    Routine::Handle handle;
    std::uint64_t parentId = 0;
    bool running = false;        // inside resume(): must not be destroyed now
    bool stopRequested = false;  // stop asked while running
    bool finished = false;
  };
  struct Call {
    std::uint64_t id = 0;
    OwnerKey owner = 0;
    Tag tag = nullptr;
    std::string name;
    double due = 0.0;
    bool realtime = false;
    std::function<void()> fn;
  };

  Entry* Find(std::uint64_t id);
  const Entry* Find(std::uint64_t id) const;
  bool Ready(const Entry& e) const;
  void Resume(std::uint64_t id);
  void Finish(Entry& e);
  void StopEntry(std::uint64_t id);
  void Compact();
  void AddCall(OwnerKey owner, Tag tag, std::string name, float delay, bool realtime, std::function<void()> fn);

  const Clock& clock_;
  std::vector<Entry> entries_;
  std::vector<Call> calls_;
  std::uint64_t nextId_ = 1;
  int updating_ = 0;
};

}  // namespace eng
