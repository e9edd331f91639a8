#include "sdk/core/ConfigResponse.h"

#include "sdk/core/JsonRead.h"

namespace orq {

void ReadEngineJson(std::string_view text, ConfigResponse& out) {
  auto j = jsonread::ParseObject(text);
  jsonread::Read(j, "environment", out.environment);
  jsonread::Read(j, "data", out.data);
}

}  // namespace orq
