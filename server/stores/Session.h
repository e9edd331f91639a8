#pragma once

#include <string>

namespace orq_server {

// Who a valid bearer token belongs to.
struct Session {
  std::string userId;
  std::string appId;
  std::string deviceId;
};

}  // namespace orq_server
