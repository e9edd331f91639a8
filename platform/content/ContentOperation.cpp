/*
 * Settles one load once: the first Succeed or Fail stores its outcome and runs the waiting
 * callbacks in the order they were added, and later calls change nothing.
 */
#include "platform/content/ContentOperation.h"

#include <exception>

#include "platform/engine/Engine.h"

namespace plat {

void ContentOperation::OnCompleted(Callback c) {
  if (!c) return;
  if (done_) {
    c(*this);
    return;
  }
  callbacks_.push_back(std::move(c));
}

void ContentOperation::Succeed(std::any result) {
  if (done_) return;
  status_ = ContentStatus::Succeeded;
  result_ = std::move(result);
  Finish();
}

void ContentOperation::Fail(std::string error) {
  if (done_) return;
  status_ = ContentStatus::Failed;
  error_ = std::move(error);
  Finish();
}

void ContentOperation::Finish() {
  // Set before the callbacks run, so an OnCompleted made from inside one is answered at once
  // instead of joining a list that has already been taken.
  done_ = true;
  auto callbacks = std::move(callbacks_);
  callbacks_.clear();
  for (auto& c : callbacks) {
    try {
      c(*this);
    } catch (...) {
      Engine::Get().ReportException(std::current_exception(), "content callback");
    }
  }
}

}  // namespace plat
