#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orq {

// Error body a failure status may carry.
class ErrorMessage {
 public:
  int32_t StatusCode = 0;
  std::string Message;
};

void ReadEngineJson(std::string_view text, ErrorMessage& out);

}  // namespace orq
