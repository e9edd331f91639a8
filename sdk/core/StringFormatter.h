#pragma once
#include <string>

#include "sdk/core/IResponseFormatter.h"

namespace orq {

class StringFormatter : public IResponseFormatter<std::string> {
 public:
  // Empty -> ""; otherwise the UTF-8 text, "" when it is not valid UTF-8.
  std::optional<std::string> Deserialize(std::string_view bytes) override;
  static bool IsValidUtf8(std::string_view bytes);
};

}  // namespace orq
