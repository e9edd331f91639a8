#pragma once

#include <stdexcept>
#include <string>

namespace orq_server {

// A failed database call. `retryable` marks conflicts between concurrent
// transactions (serialization failure, deadlock) that succeed when run again.
class DbError : public std::runtime_error {
 public:
  explicit DbError(const std::string& message, bool retryable = false)
      : std::runtime_error(message), retryable_(retryable) {}
  bool retryable() const { return retryable_; }

 private:
  bool retryable_;
};

}  // namespace orq_server
