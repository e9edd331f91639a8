#include "platform/engine/MainThread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace plat {
namespace {

struct Queue {
  std::mutex mu;
  std::condition_variable cv;
  int work = 0;  // guarded by mu
  std::vector<std::function<void()>> jobs;
  std::vector<std::function<void()>> running;  // swapped with jobs: no allocation once warm
  struct Timer {
    Time::Ticks due;
    std::function<void()> fn;
  };
  std::vector<Timer> timers;  // main thread only
  std::vector<std::function<void()>> dueTimers;
  std::atomic<std::thread::id> main{std::this_thread::get_id()};  // read from any thread
};

Queue& Q() {
  static Queue q;
  return q;
}

void RunJob(std::function<void()>& job) {
  try {
    job();
  } catch (...) {
    Engine::Get().ReportException(std::current_exception(), "main-thread job");
  }
}

}  // namespace

void MainThread::Post(std::function<void()> job) {
  if (!job) return;
  Queue& q = Q();
  {
    std::lock_guard lock(q.mu);
    q.jobs.push_back(std::move(job));
  }
  q.cv.notify_all();
}

void MainThread::BeginWork() {
  Queue& q = Q();
  std::lock_guard lock(q.mu);
  ++q.work;
}

void MainThread::EndWork() {
  Queue& q = Q();
  {
    std::lock_guard lock(q.mu);
    --q.work;
  }
  q.cv.notify_all();
}

int MainThread::workInFlight() {
  Queue& q = Q();
  std::lock_guard lock(q.mu);
  return q.work;
}

bool MainThread::WaitForPost(double maxRealSeconds) {
  Queue& q = Q();
  std::unique_lock lock(q.mu);
  q.cv.wait_for(lock, std::chrono::duration<double>(maxRealSeconds), [&] { return !q.jobs.empty() || q.work <= 0; });
  return !q.jobs.empty();
}

void MainThread::PostAfter(double realSeconds, std::function<void()> job) {
  if (!job) return;
  Q().timers.push_back({Time::realtimeTicks() + Time::SecondsToTicks(realSeconds), std::move(job)});
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == Q().main.load(std::memory_order_relaxed); }

size_t MainThread::pendingCount() {
  Queue& q = Q();
  std::lock_guard lock(q.mu);
  return q.jobs.size() + q.timers.size();
}

void MainThread::BindCurrentThread() {
  auto& main = Q().main;
  if (main.load(std::memory_order_relaxed) != std::this_thread::get_id()) main.store(std::this_thread::get_id());
}

void MainThread::Drain() {
  Queue& q = Q();
  // Timers first and collected before running, so a zero delay posted now waits a frame.
  if (!q.timers.empty()) {
    Time::Ticks now = Time::realtimeTicks();
    // The moved-from function is emptied by hand: libc++ (the browser build) leaves a small
    // one in place, and the timer would fire again every frame.
    for (auto& t : q.timers)
      if (t.due <= now) {
        q.dueTimers.push_back(std::move(t.fn));
        t.fn = nullptr;
      }
    std::erase_if(q.timers, [](const Queue::Timer& t) { return !t.fn; });
    std::vector<std::function<void()>> due;
    due.swap(q.dueTimers);
    for (auto& job : due) RunJob(job);
  }
  {
    std::lock_guard lock(q.mu);
    q.running.swap(q.jobs);
  }
  for (auto& job : q.running) RunJob(job);
  q.running.clear();
}

void MainThread::Clear() {
  Queue& q = Q();
  std::vector<std::function<void()>> drop;
  {
    std::lock_guard lock(q.mu);
    drop.swap(q.jobs);
  }
  q.timers.clear();
}

}  // namespace plat
