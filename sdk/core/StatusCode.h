#pragma once

namespace orq {

struct StatusCode {
  static constexpr long Maintain = 600;  // the server is under maintenance
};

}  // namespace orq
