/*
 * Keeps coroutines in entries_ and delayed functions in calls_, both numbered from one id counter.
 * Start runs a routine through Resume until it waits; after that each Update asks Ready which
 * waits are over, resumes those routines and then runs the due calls. An ended entry loses its
 * coroutine frame at once in Finish but stays in entries_ until Compact drops it at the end of
 * Update. Resumed code may start or stop other routines, so passes work on lists of ids and look
 * entries up again: a pointer into entries_ does not survive growth.
 */
#include "engine/time/Scheduler.h"

#include "engine/log/Assert.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace eng {

// Finish empties the handle of an ended entry, so this destroys just the routines that are still
// suspended.
Scheduler::~Scheduler() {
  for (auto& e : entries_) {
    if (e.handle) e.handle.destroy();
  }
}

Scheduler::Entry* Scheduler::Find(std::uint64_t id) {
  for (auto& e : entries_) {
    if (e.id == id) return &e;
  }
  return nullptr;
}

const Scheduler::Entry* Scheduler::Find(std::uint64_t id) const {
  for (const auto& e : entries_) {
    if (e.id == id) return &e;
  }
  return nullptr;
}

RoutineHandle Scheduler::Start(OwnerKey owner, Tag tag, Routine routine) {
  if (!routine.Valid()) return {};
  Entry e;
  e.id = nextId_++;
  e.owner = owner;
  e.tag = tag;
  e.handle = routine.Release();
  entries_.push_back(e);
  const std::uint64_t id = e.id;
  // The routine may already have ended when this returns; IsRunning is then false for the new
  // handle from the start.
  Resume(id);
  return RoutineHandle{id};
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
  // An ended routine reads as not running both before Compact drops its entry and after, when Find
  // returns null.
  const Entry* e = Find(handle.id);
  return e && !e->finished;
}

bool Scheduler::Ready(const Entry& e) const {
  const auto& p = e.handle.promise();
  switch (p.waitKind) {
    case detail::WaitKind::None: return true;
    // The slack of 1e-9 seconds ends a wait on its intended frame even when summed frame times
    // fall a rounding error short: a wait until 2.0 is over at 1.9999999999.
    case detail::WaitKind::GameTime: return clock_.time + 1e-9 >= p.waitUntil;
    case detail::WaitKind::RealTime: return clock_.unscaledTime + 1e-9 >= p.waitUntil;
    // Strictly greater, so with waitFrame 10 the routine goes on in frame 11 at the earliest, even
    // if Update runs twice in frame 10.
    case detail::WaitKind::Frame: return clock_.frameCount > p.waitFrame;
    case detail::WaitKind::Child: {
      // A missing child has ended and been dropped by Compact. A child that was stopped counts as
      // finished too, so its parent goes on.
      const Entry* child = Find(p.childId);
      return child == nullptr || child->finished;
    }
  }
  return true;
}

void Scheduler::Resume(std::uint64_t id) {
  // A routine that awaits a child which ends at once goes straight on, so loop until it really waits.
  for (;;) {
    Entry* e = Find(id);
    if (!e || e->finished || !e->handle) return;
    auto& p = e->handle.promise();
    p.nowGame = clock_.time;
    p.nowReal = clock_.unscaledTime;
    p.nowFrame = clock_.frameCount;
    // Cleared before the code runs, so a routine that suspends without naming a wait is ready
    // again at the next Update.
    p.waitKind = detail::WaitKind::None;
    e->running = true;
    // This copy and the reference p lead to the coroutine frame, which stays where it is when
    // entries_ reallocates; e does not.
    auto handle = e->handle;
    handle.resume();
    // entries_ may have grown (routines started inside): look the entry up again.
    e = Find(id);
    e->running = false;
    // A stop asked for while the routine was running is carried out here, once control has left
    // its frame.
    if (handle.done() || e->stopRequested) {
      Finish(*e);
      return;
    }
    if (p.waitKind != detail::WaitKind::Child) return;
    // Takes the child out of the promise, so that its new entry is the one owner and Finish does
    // not destroy it a second time.
    auto childHandle = std::exchange(p.pendingChild, {});
    Entry child;
    child.id = nextId_++;
    // The child inherits owner and tag, so stopping by component or object finds it as well as its
    // parent.
    child.owner = e->owner;
    child.tag = e->tag;
    child.handle = childHandle;
    child.parentId = id;
    p.childId = child.id;
    entries_.push_back(child);
    Resume(child.id);
    const Entry* c = Find(p.childId);
    if (c && !c->finished) return;
  }
}

void Scheduler::Finish(Entry& e) {
  if (e.finished) return;
  e.finished = true;
  if (e.handle) {
    // The exception is stored in the promise, so it must be read before the frame is destroyed. It
    // is logged and goes no further, so one failing routine does not break off the Update that
    // resumed it.
    if (e.handle.done() && e.handle.promise().error) {
      try {
        std::rethrow_exception(e.handle.promise().error);
      } catch (const std::exception& ex) {
        spdlog::error("timed sequence ended by an exception: {}", ex.what());
      } catch (...) {
        spdlog::error("timed sequence ended by an unknown exception");
      }
    }
    // A child handed over but never registered (stopped at that very moment) is freed here.
    if (auto pending = std::exchange(e.handle.promise().pendingChild, {})) pending.destroy();
    e.handle.destroy();
    e.handle = {};
  }
}

void Scheduler::StopEntry(std::uint64_t id) {
  Entry* e = Find(id);
  if (!e || e->finished) return;
  // A coroutine frame must not be destroyed while its own code is executing, so a running routine
  // is only marked and Resume finishes it afterwards.
  if (e->running) {
    e->stopRequested = true;
    return;
  }
  // The child's id is stored in the parent's frame, so it is read before Finish destroys that
  // frame. The recursion then stops the whole chain of awaited children, outermost first.
  std::uint64_t child = 0;
  if (e->handle && e->handle.promise().waitKind == detail::WaitKind::Child) child = e->handle.promise().childId;
  Finish(*e);
  if (child) StopEntry(child);
}

void Scheduler::Stop(RoutineHandle handle) { StopEntry(handle.id); }

void Scheduler::StopRoutines(OwnerKey owner, Tag tag) {
  // Ids are collected first because stopping destroys coroutine frames, which runs the destructors
  // of their locals. An id already stopped through its parent is ignored by StopEntry.
  std::vector<std::uint64_t> ids;
  for (const auto& e : entries_) {
    if (e.owner == owner && e.tag == tag && !e.finished) ids.push_back(e.id);
  }
  for (auto id : ids) StopEntry(id);
}

void Scheduler::StopTag(OwnerKey owner, Tag tag) {
  StopRoutines(owner, tag);
  CancelAll(owner, tag);
}

void Scheduler::StopOwner(OwnerKey owner) {
  std::vector<std::uint64_t> ids;
  for (const auto& e : entries_) {
    if (e.owner == owner && !e.finished) ids.push_back(e.id);
  }
  for (auto id : ids) StopEntry(id);
  std::erase_if(calls_, [&](const Call& c) { return c.owner == owner; });
}

void Scheduler::AddCall(OwnerKey owner, Tag tag, std::string name, float delay, bool realtime,
                        std::function<void()> fn) {
  CUBESHOT_ASSERT(fn != nullptr, "delayed call without a function");
  if (!fn) return;
  Call c;
  c.id = nextId_++;
  c.owner = owner;
  c.tag = tag;
  c.name = std::move(name);
  c.realtime = realtime;
  // A negative delay counts as 0. The due time is fixed on the chosen clock now, and even a call
  // with delay 0 waits for an Update to run it.
  c.due = (realtime ? clock_.unscaledTime : clock_.time) + std::max(0.0, static_cast<double>(delay));
  c.fn = std::move(fn);
  calls_.push_back(std::move(c));
}

void Scheduler::Invoke(OwnerKey owner, Tag tag, std::string name, float delay, std::function<void()> fn) {
  AddCall(owner, tag, std::move(name), delay, false, std::move(fn));
}

void Scheduler::InvokeRealtime(OwnerKey owner, Tag tag, std::string name, float delay,
                               std::function<void()> fn) {
  AddCall(owner, tag, std::move(name), delay, true, std::move(fn));
}

void Scheduler::Cancel(OwnerKey owner, Tag tag, std::string_view name) {
  std::erase_if(calls_, [&](const Call& c) { return c.owner == owner && c.tag == tag && c.name == name; });
}

void Scheduler::CancelAll(OwnerKey owner, Tag tag) {
  std::erase_if(calls_, [&](const Call& c) { return c.owner == owner && c.tag == tag; });
}

bool Scheduler::IsPending(OwnerKey owner, Tag tag, std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return c.owner == owner && c.tag == tag && c.name == name; });
}

bool Scheduler::IsPending(OwnerKey owner, Tag tag) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) { return c.owner == owner && c.tag == tag; });
}

// Children that a routine awaits have entries of their own and are counted too.
std::size_t Scheduler::RoutineCount() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.finished; }));
}

void Scheduler::Update() {
  ++updating_;
  // Routines that existed when this pass began; ones started during it have already run to their first wait.
  std::vector<std::uint64_t> ids;
  ids.reserve(entries_.size());
  for (const auto& e : entries_) {
    if (!e.finished) ids.push_back(e.id);
  }
  for (auto id : ids) {
    const Entry* e = Find(id);
    // Checked again because an earlier routine of this pass may have stopped this one. Entries lie
    // in id order, so a parent is looked at before its child: if the child ends on its own turn,
    // the parent goes on in the next Update.
    if (e && !e->finished && Ready(*e)) Resume(id);
  }

  // Delayed calls that are due, earliest first, in the order they were asked for. A call may cancel
  // another due call; that one then does not run.
  std::vector<std::uint64_t> due;
  // Collected after the routines have run, so a call they just made with delay 0 still runs in
  // this Update. A call made by another delayed call waits for the next one.
  for (const auto& c : calls_) {
    if (c.due <= (c.realtime ? clock_.unscaledTime : clock_.time) + 1e-9) due.push_back(c.id);
  }
  // Equal due times fall back to the id, so of calls 7 and 9 both due at 2.0, 7 runs first. calls_
  // does not change during the sort, so both lookups find their call.
  std::sort(due.begin(), due.end(), [&](std::uint64_t a, std::uint64_t b) {
    auto ca = std::find_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.id == a; });
    auto cb = std::find_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.id == b; });
    if (ca->due != cb->due) return ca->due < cb->due;
    return a < b;
  });
  for (auto id : due) {
    auto it = std::find_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.id == id; });
    if (it == calls_.end()) continue;  // cancelled by an earlier call of this pass
    // The function is moved out and its call erased before it runs, because it may add or cancel
    // calls and so shift calls_. Inside the function its own call no longer reads as pending.
    auto fn = std::move(it->fn);
    calls_.erase(it);
    fn();
  }
  --updating_;
  Compact();
}

void Scheduler::Compact() {
  // An Update called from within another leaves the dropping to the outermost one. A running entry
  // is kept as well, since Resume looks it up again when the coroutine returns.
  if (updating_ > 0) return;
  std::erase_if(entries_, [](const Entry& e) { return e.finished && !e.running; });
}

}  // namespace eng
