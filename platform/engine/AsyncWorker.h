#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace plat {

// Background threads for plat::Async. Grows up to maxThreads when every worker is busy
// (jobs may block on I/O); joined at process exit.
class AsyncWorker {
 public:
  static AsyncWorker& Get();
  void Run(std::function<void()> job);
  ~AsyncWorker();

 private:
  AsyncWorker() = default;
  void Loop();
  static constexpr size_t maxThreads = 8;
  std::mutex mu_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  size_t idle_ = 0;
  bool stop_ = false;
};

}  // namespace plat
