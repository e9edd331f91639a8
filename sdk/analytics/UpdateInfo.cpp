#include "sdk/analytics/UpdateInfo.h"

#include "sdk/core/JsonRead.h"

namespace orq {

void ReadEngineJson(std::string_view text, UpdateInfo& out) {
  auto j = jsonread::ParseObject(text);
  jsonread::Read(j, "forceUpdate", out.forceUpdate);
  jsonread::Read(j, "version", out.version);
  jsonread::Read(j, "message", out.message);
  jsonread::Read(j, "link", out.link);
}

}  // namespace orq
