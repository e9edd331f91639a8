#pragma once
#include <functional>
#include <string>

#include "sdk/core/Ticks.h"

namespace orq {

class ORQTime {
 public:
  // Logged in: the server-synchronised clock at once. Otherwise asks the
  // server; a reply that is not a tick count calls neither callback.
  static void GetUTCTime(std::function<void(DateTime)> onSuccess, std::function<void(const std::string&)> onFail);
};

}  // namespace orq
