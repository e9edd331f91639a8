#pragma once

#include <atomic>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/engine/AsyncWorker.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Routine.h"

namespace plat {

namespace detail {
void ReportUnobservedTaskError(std::exception_ptr e);

template <class T>
struct TaskState {
  std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
  std::exception_ptr error;
  bool done = false;
  bool observed = false;  // someone awaits or holds the Task
  std::coroutine_handle<> continuation;
};
}  // namespace detail

// An asynchronous method whose waits resume on the main thread (C#-style: it starts at
// once and runs to its first wait). Awaitables inside a Task: co_await Async(fn),
// co_await Delay(seconds), co_await otherTask. The frame owns itself and is freed when
// it finishes, so a Task may be dropped (fire and forget); an error nobody sees is
// reported through Engine::ReportException. A Routine can co_await a Task (polled once
// per frame). Main thread only.
template <class T = void>
class Task {
 public:
  using State = detail::TaskState<T>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
      std::shared_ptr<State> s = h.promise().state;
      h.destroy();
      s->done = true;
      if (s->error && !s->continuation && s.use_count() == 1) detail::ReportUnobservedTaskError(s->error);
      if (s->continuation) return std::exchange(s->continuation, {});
      return std::noop_coroutine();
    }
    void await_resume() const noexcept {}
  };

  struct PromiseBase {
    std::shared_ptr<State> state = std::make_shared<State>();
    Task get_return_object() { return Task(state); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { state->error = std::current_exception(); }
  };
  struct VoidPromise : PromiseBase {
    void return_void() { this->state->value.emplace(true); }
  };
  struct ValuePromise : PromiseBase {
    template <class U>
    void return_value(U&& v) { this->state->value.emplace(std::forward<U>(v)); }
  };
  using promise_type = std::conditional_t<std::is_void_v<T>, VoidPromise, ValuePromise>;

  Task() = default;
  bool valid() const { return bool(state_); }
  bool IsDone() const { return state_ && state_->done; }
  bool IsFaulted() const { return IsDone() && state_->error; }
  // The result of a finished task; rethrows its error.
  decltype(auto) Result() const {
    if (state_->error) std::rethrow_exception(state_->error);
    if constexpr (!std::is_void_v<T>) return (*state_->value);
  }

  struct Awaiter {
    std::shared_ptr<State> s;
    bool await_ready() const noexcept { return s->done; }
    void await_suspend(Routine::Handle h) {
      auto* raw = s.get();
      detail::SuspendRoutineUntil(h, [raw] { return raw->done; });
    }
    void await_suspend(std::coroutine_handle<> h) noexcept { s->continuation = h; }
    decltype(auto) await_resume() const {
      if (s->error) std::rethrow_exception(s->error);
      if constexpr (!std::is_void_v<T>) return std::move(*s->value);
    }
  };
  Awaiter operator co_await() const { return Awaiter{state_}; }

 private:
  explicit Task(std::shared_ptr<State> s) : state_(std::move(s)) {}
  std::shared_ptr<State> state_;
};

// co_await Async(fn): runs fn on a worker thread and resumes the awaiting Task or Routine
// on the main thread in a later frame with fn's result (or its exception).
template <class F>
auto Async(F fn) {
  using R = std::invoke_result_t<F&>;
  struct Shared {
    std::optional<std::conditional_t<std::is_void_v<R>, bool, R>> value;
    std::exception_ptr error;
    std::atomic<bool> done{false};
  };
  struct Awaiter {
    F fn;
    std::shared_ptr<Shared> s = std::make_shared<Shared>();
    bool await_ready() const noexcept { return false; }
    void Launch(std::coroutine_handle<> resumeOnMain) {
      MainThread::BeginWork();
      AsyncWorker::Get().Run([s = s, f = std::move(fn), resumeOnMain]() mutable {
        try {
          if constexpr (std::is_void_v<R>) {
            f();
            s->value.emplace(true);
          } else {
            s->value.emplace(f());
          }
        } catch (...) {
          s->error = std::current_exception();
        }
        s->done.store(true, std::memory_order_release);
        if (resumeOnMain) MainThread::Post([resumeOnMain]() mutable { resumeOnMain.resume(); });
        MainThread::EndWork();
      });
    }
    void await_suspend(Routine::Handle h) {
      auto* raw = s.get();
      detail::SuspendRoutineUntil(h, [raw] { return raw->done.load(std::memory_order_acquire); });
      Launch({});
    }
    void await_suspend(std::coroutine_handle<> h) { Launch(h); }
    decltype(auto) await_resume() {
      if (s->error) std::rethrow_exception(s->error);
      if constexpr (!std::is_void_v<R>) return std::move(*s->value);
    }
  };
  return Awaiter{std::move(fn)};
}

// co_await Delay(seconds) inside a Task: resumes on the main thread once that much real
// time has passed (at the earliest the next frame).
struct DelayAwaiter {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const {
    MainThread::PostAfter(seconds, [h]() mutable { h.resume(); });
  }
  void await_suspend(Routine::Handle h) const {  // in a routine: the runner must resume it
    WaitAwaiter{WaitAwaiter::Kind::RealTime, seconds, {}}.await_suspend(h);
  }
  void await_resume() const noexcept {}
};
inline DelayAwaiter Delay(double seconds) { return DelayAwaiter{seconds}; }

}  // namespace plat
