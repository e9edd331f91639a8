#include "sdk/core/ErrorMessage.h"

#include "sdk/core/JsonRead.h"

namespace orq {

void ReadEngineJson(std::string_view text, ErrorMessage& out) {
  auto j = jsonread::ParseObject(text);
  jsonread::Read(j, "StatusCode", out.StatusCode);
  jsonread::Read(j, "Message", out.Message);
}

}  // namespace orq
