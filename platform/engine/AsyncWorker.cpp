/*
 * Runs jobs from one locked queue on threads started on demand; at exit the workers empty the
 * queue before they are joined.
 */
#include "platform/engine/AsyncWorker.h"

#include "platform/engine/MainThread.h"

namespace plat {

AsyncWorker& AsyncWorker::Get() {
  MainThread::pendingCount();  // the queue the workers post to must outlive them
  static AsyncWorker w;
  return w;
}

void AsyncWorker::Run(std::function<void()> job) {
  std::lock_guard lock(mu_);
  jobs_.push_back(std::move(job));
  // A notified worker counts as idle until it wakes, so idle_ is weighed against the queue: one
  // idle worker and two queued jobs start a second thread.
  if (idle_ < jobs_.size() && threads_.size() < maxThreads) threads_.emplace_back([this] { Loop(); });
  cv_.notify_one();
}

void AsyncWorker::Loop() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mu_);
      ++idle_;
      cv_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
      --idle_;
      // The wait also ends on stop_, but a worker leaves only once no job is left.
      if (jobs_.empty()) return;  // stopping
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();  // Async wraps user code in try/catch
  }
}

AsyncWorker::~AsyncWorker() {
  {
    std::lock_guard lock(mu_);
    stop_ = true;
  }
  cv_.notify_all();
  for (auto& t : threads_)
    if (t.joinable()) t.join();
}

}  // namespace plat
