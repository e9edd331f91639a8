#pragma once
#include <functional>
#include <string>

#include "sdk/analytics/UpdateInfo.h"
#include "sdk/core/ORQService.h"

namespace orq {

// Asks the backend whether a newer app version exists (no login needed).
class ORQApp {
 public:
  static void GetUpdate(const std::string& lang, std::function<void(const UpdateInfo&)> onSuccess,
                        std::function<void()> nothingUpdateCallBack, ErrorCallback errorCallback);
};

}  // namespace orq
