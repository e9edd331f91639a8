#pragma once
// The handle of one asynchronous content load: done, status, result, and the callbacks that
// run (on the main thread) when it completes. Completed handles call a late callback at once.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

enum class ContentStatus { None, Succeeded, Failed };

class ContentOperation {
 public:
  using Callback = std::function<void(ContentOperation&)>;

  explicit ContentOperation(std::string key) : key_(std::move(key)) {}

  const std::string& key() const { return key_; }
  bool isDone() const { return done_; }
  ContentStatus status() const { return status_; }
  const std::string& error() const { return error_; }
  const std::any& result() const { return result_; }
  template <class T> const T* ResultAs() const { return std::any_cast<T>(&result_); }
  bool released() const { return released_; }

  void OnCompleted(Callback c);
  void Succeed(std::any result);
  void Fail(std::string error);
  void MarkReleased() { released_ = true; }

 private:
  void Finish();
  std::string key_;
  bool done_ = false, released_ = false;
  ContentStatus status_ = ContentStatus::None;
  std::string error_;
  std::any result_;
  std::vector<Callback> callbacks_;
};

using ContentHandle = std::shared_ptr<ContentOperation>;

}  // namespace plat
