#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orq {

// The update-check reply, passed to the game as it came.
class UpdateInfo {
 public:
  int32_t forceUpdate = 0;
  std::string version;
  std::string message;
  std::string link;
};

// Engine JSON; throws on text that is not a JSON object.
void ReadEngineJson(std::string_view text, UpdateInfo& out);

}  // namespace orq
