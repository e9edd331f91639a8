/*
 * Runs posted jobs on worker threads that share one queue guarded by mutex_. Enqueue adds the job
 * and starts a thread when the present ones cannot cover the work; WorkerLoop takes jobs in order
 * and runs them outside the lock. Shutdown is final, since nothing clears stopping_ again.
 */
#include "sdk/core/BackgroundSender.h"

#include <string>

namespace orq {

BackgroundSender::BackgroundSender(size_t threads) : threadCount_(threads == 0 ? 1 : threads) {}

BackgroundSender::~BackgroundSender() { Shutdown(); }

std::future<void> BackgroundSender::Post(std::function<void()> job) {
  std::packaged_task<void()> task(std::move(job));
  auto future = task.get_future();
  if (!Enqueue(std::move(task))) {
    // Running an empty task gives a future that is already complete; the refused task's own future
    // would report a broken promise.
    std::packaged_task<void()> dropped([] {});
    future = dropped.get_future();
    dropped();
  }
  return future;
}

bool BackgroundSender::TryPost(std::function<void()> job) { return Enqueue(std::packaged_task<void()>(std::move(job))); }

bool BackgroundSender::Enqueue(std::packaged_task<void()> task) {
  std::unique_lock lock(mutex_);
  if (stopping_ || jobs_.size() >= MAX_PENDING_JOBS) return false;
  jobs_.push_back(std::move(task));
  // With one busy thread and one queued job, 2 > 1 starts a second thread; if that thread is idle,
  // 1 > 1 is false and it takes the job.
  if (threads_.size() < threadCount_ && busy_.load() + jobs_.size() > threads_.size())
    threads_.emplace_back([this] { WorkerLoop(); });
  lock.unlock();
  wake_.notify_one();
  return true;
}

void BackgroundSender::WorkerLoop() {
  while (true) {
    std::packaged_task<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      task = std::move(jobs_.front());
      jobs_.pop_front();
      // Counted under the lock, so Enqueue sees a job as queued or busy and never misses it in
      // between.
      ++busy_;
    }
    // An exception from the job ends up in its future and does not stop the worker.
    task();
    --busy_;
  }
}

void BackgroundSender::Shutdown() {
  std::vector<std::thread> threads;
  std::deque<std::packaged_task<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    threads.swap(threads_);
    dropped.swap(jobs_);
  }
  // Must precede the joins, or they would wait for transfers still in flight.
  http_.Shutdown();
  wake_.notify_all();
  for (auto& t : threads)
    if (t.joinable()) t.join();
  // Dropped jobs complete their futures without running.
  dropped.clear();
}

size_t BackgroundSender::pendingCount() const {
  std::lock_guard lock(mutex_);
  return jobs_.size();
}

plat::HttpResponse BackgroundSender::SendBlocking(plat::HttpRequest request) {
  request.followRedirects = false;
  request.acceptCompressed = false;  // batch replies are a few bytes
  return http_.Send(std::move(request));
}

}  // namespace orq
