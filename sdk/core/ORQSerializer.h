/*
 * Finds the formatter for a type and runs it on a reply body, turning a std::exception into a log
 * line and an empty result. Callers cannot tell a failure from a formatter that returned none.
 */
#pragma once
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/Log.h"
#include "sdk/core/ResponseResolver.h"
#include "sdk/core/TypeName.h"

namespace orq {

class ORQSerializer {
 public:
  // None (and an error-log line) when the formatter fails.
  template <class T>
  static std::optional<T> Deserialize(std::string_view buffer, ResponseResolver& resolver) {
    try {
      auto formatter = resolver.GetFormatter<T>();
      // Thrown to reach the catch below, so this case is logged like a parse failure.
      if (!formatter) throw std::runtime_error("no formatter");
      return formatter->Deserialize(buffer);
    } catch (const std::exception& e) {
      plat::Log::Error("Failed to ORQSerializer Deserialize " + TypeName<T>() + " error: $" + e.what());
      return std::nullopt;
    }
  }
};

}  // namespace orq
