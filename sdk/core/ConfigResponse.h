#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orq {

// Configuration reply; data is handed to the caller unread.
class ConfigResponse {
 public:
  int32_t environment = 0;
  std::string data;
};

void ReadEngineJson(std::string_view text, ConfigResponse& out);

}  // namespace orq
