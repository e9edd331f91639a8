#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/BlockingHttpClient.h"

namespace orq {

// A small bounded pool for the blocking analytics sends, so the main thread
// never waits on the network. Threads start on first use; Shutdown aborts
// transfers in flight, drops queued jobs and joins every thread. The sends go
// through one BlockingHttpClient, so batches reuse its connections.
class BackgroundSender {
 public:
  static constexpr size_t DEFAULT_THREADS = 3;
  static constexpr size_t MAX_PENDING_JOBS = 1024;

  explicit BackgroundSender(size_t threads = DEFAULT_THREADS);
  ~BackgroundSender();
  BackgroundSender(const BackgroundSender&) = delete;
  BackgroundSender& operator=(const BackgroundSender&) = delete;

  // The future completes when the job has run, or at once when it was
  // dropped (pool full or shut down).
  std::future<void> Post(std::function<void()> job);
  // Post without a future; false when the job was dropped.
  bool TryPost(std::function<void()> job);
  void Shutdown();
  bool stopping() const { return stopping_.load(); }
  size_t pendingCount() const;
  size_t busyCount() const { return busy_.load(); }

  // A blocking send from a pool thread that Shutdown can abort; status 0
  // when aborted. Redirects are not followed, replies come uncompressed.
  plat::HttpResponse SendBlocking(plat::HttpRequest request);

 private:
  void WorkerLoop();
  bool Enqueue(std::packaged_task<void()> task);

  size_t threadCount_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::packaged_task<void()>> jobs_;
  std::vector<std::thread> threads_;
  std::atomic<bool> stopping_{false};
  std::atomic<size_t> busy_{0};
  plat::BlockingHttpClient http_;
};

}  // namespace orq
