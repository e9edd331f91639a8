#pragma once

namespace orq {

// Platform codes sent at login.
struct Platform {
  static constexpr int ANDROID = 1;
  static constexpr int IOS = 2;
  static constexpr int WEBGL = 3;
};

}  // namespace orq
