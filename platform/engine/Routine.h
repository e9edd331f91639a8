#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace plat {

namespace detail {
struct RoutineTask;
}

// A delayed routine (coroutine). Write routines as member functions taking their
// parameters by value (capturing coroutine lambdas dangle with g++ 12):
//   plat::Routine Loader::StartUp() { co_await plat::Wait(1.0f); Load(); }
//   StartCoroutine(StartUp());
// A Routine does nothing until it is started with Component::StartCoroutine or
// awaited from another routine (co_await Child(x)); it then runs at once up to its
// first wait. Frames are owned by the object's RoutineRunner, which resumes the
// innermost awaited frame itself, so a deep chain of nested routines never
// recurses on the machine stack.
class Routine {
 public:
  struct promise_type {
    detail::RoutineTask* task = nullptr;          // set when started
    std::coroutine_handle<promise_type> parent;   // the frame awaiting this one
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return bool(h_); }
  Handle Release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

  // Nested routine: the awaiting routine continues after the child has finished.
  struct Awaiter {
    Routine& child;
    bool await_ready() const noexcept { return !child.h_; }
    void await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() && noexcept { return Awaiter{*this}; }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

// Names one started routine of an object (for StopCoroutine / IsRunning).
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

// Awaitables for routines. Every wait resumes at the earliest in the next frame,
// during the routine phase of Engine::Step (after Update, before LateUpdate).
struct WaitAwaiter {  // shared shape; the helpers below fill it in
  enum class Kind : uint8_t { Frame, GameTime, RealTime, Fixed, Until };
  Kind kind = Kind::Frame;
  double seconds = 0;
  std::function<bool()> until;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Game time (scaled by Time::timeScale): an absolute deadline of game ticks, so it
// stands still at time scale 0.
WaitAwaiter Wait(float gameSeconds);
WaitAwaiter WaitRealtime(float seconds);       // unscaled: runs on at time scale 0
WaitAwaiter NextFrame();                       // yield one frame
WaitAwaiter WaitFixedUpdate();                 // resumes right after the next fixed step's FixedUpdate
WaitAwaiter WaitUntil(std::function<bool()> condition);  // checked once per frame from the next frame
WaitAwaiter WaitWhile(std::function<bool()> condition);

namespace detail {
// For awaitables of other libraries: suspend the routine of h until condition() holds
// (checked once per frame from the next frame on).
void SuspendRoutineUntil(Routine::Handle h, std::function<bool()> condition);
}  // namespace detail

}  // namespace plat
