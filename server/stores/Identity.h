#pragma once

#include <string>

namespace orq_server {

// Who a valid bearer token belongs to.
struct Session {
  std::string userId;
  std::string appId;
  std::string deviceId;
};

// The identity a client sends at login.
struct LoginIdentity {
  std::string appId;
  std::string deviceId;
  std::string version;
  int os = 0;
  std::string pkName;
  std::string sdkVersion;
};

}  // namespace orq_server
