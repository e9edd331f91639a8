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

#include "platform/net/HttpClient.h"

typedef void CURLSH;

namespace orq {

// A small bounded pool for the blocking analytics sends, so the main thread
// never waits on the network. Threads start on first use; Shutdown aborts
// transfers in flight, drops queued jobs and joins every thread. The sends
// share one connection cache (and TLS sessions), so batches reuse connections.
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
  void Shutdown();
  bool stopping() const { return stopping_.load(); }
  size_t pendingCount() const;
  size_t busyCount() const { return busy_.load(); }

  // A blocking send from a pool thread that Shutdown can abort; status 0
  // when aborted.
  plat::HttpResponse SendBlocking(const plat::HttpRequest& request);
  // Extra CA certificate for a local server; verification stays on.
  void SetCaFile(std::string path);

 private:
  void WorkerLoop();
  // The transport's own state (curl's shared connection cache; nothing in the browser).
  void OpenTransport();
  void CloseTransport();
  static void LockShare(void* handle, int data, int access, void* self);
  static void UnlockShare(void* handle, int data, void* self);

  size_t threadCount_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::packaged_task<void()>> jobs_;
  std::vector<std::thread> threads_;
  std::atomic<bool> stopping_{false};
  std::atomic<size_t> busy_{0};
  std::string caFile_;
  std::mutex shareLocks_[8];  // one per kind of shared data (curl_lock_data)
  CURLSH* share_ = nullptr;  // connections and TLS sessions of every send
};

}  // namespace orq
