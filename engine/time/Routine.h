// Timed sequences as C++20 coroutines. A component writes a behaviour that spans time as
//
//     eng::Routine Blink() {
//       co_await eng::WaitSeconds{0.5f};      // game time: stops while the time scale is 0
//       co_await eng::WaitRealSeconds{0.1f};  // real time: goes on while paused
//       co_await eng::NextFrame{};
//     }
//
// and starts it with Component::StartRoutine(Blink()). The scheduler runs it at once up to its first wait
// and resumes it between frames once the wait is over. A routine may also co_await another routine, which
// then runs to its end before the outer one goes on.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace eng {

struct WaitSeconds {
  float seconds = 0.0f;
};
struct WaitRealSeconds {
  float seconds = 0.0f;
};
struct NextFrame {};

class Routine;

namespace detail {

enum class WaitKind : std::uint8_t { None, GameTime, RealTime, Frame, Child };

struct RoutinePromise {
  WaitKind waitKind = WaitKind::None;
  double waitUntil = 0.0;          // game or real time at which the wait ends
  std::int64_t waitFrame = 0;      // frame after which a NextFrame wait ends
  std::uint64_t childId = 0;       // routine this one waits for
  std::exception_ptr error;

  Routine get_return_object();
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept { error = std::current_exception(); }

  // The scheduler fills these in before each resume so awaiters can compute their deadline.
  double nowGame = 0.0;
  double nowReal = 0.0;
  std::int64_t nowFrame = 0;
  // A routine awaited by this one is handed to the scheduler through this slot.
  std::coroutine_handle<RoutinePromise> pendingChild;

  struct Suspend {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };
  Suspend await_transform(WaitSeconds w) noexcept {
    waitKind = WaitKind::GameTime;
    waitUntil = nowGame + static_cast<double>(w.seconds);
    return {};
  }
  Suspend await_transform(WaitRealSeconds w) noexcept {
    waitKind = WaitKind::RealTime;
    waitUntil = nowReal + static_cast<double>(w.seconds);
    return {};
  }
  Suspend await_transform(NextFrame) noexcept {
    waitKind = WaitKind::Frame;
    waitFrame = nowFrame;
    return {};
  }
  Suspend await_transform(Routine&& child) noexcept;
};

}  // namespace detail

// Owns a coroutine frame until a scheduler takes it over.
class Routine {
 public:
  using promise_type = detail::RoutinePromise;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  bool Valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

inline Routine detail::RoutinePromise::get_return_object() {
  return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

inline detail::RoutinePromise::Suspend detail::RoutinePromise::await_transform(Routine&& child) noexcept {
  waitKind = WaitKind::Child;
  pendingChild = child.Release();
  return {};
}

// Identifies a started routine; stays valid (and harmless) after the routine has ended.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

}  // namespace eng
