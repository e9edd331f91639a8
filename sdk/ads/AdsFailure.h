#pragma once
#include <string>

namespace orq {

// Why an in-house ad could not be loaded or opened.
class AdsFailure {
 public:
  explicit AdsFailure(std::string message) : message(std::move(message)) {}
  std::string message;
};

}  // namespace orq
