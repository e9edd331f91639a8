#pragma once
#include <string_view>

#include "sdk/core/IResponseFormatter.h"

namespace orq {

// Reads engine JSON into a new T through the record's ReadEngineJson overload
// (found by argument-dependent lookup). Empty body -> none; bad text throws.
template <class T>
class JsonFormatter : public IResponseFormatter<T> {
 public:
  std::optional<T> Deserialize(std::string_view bytes) override {
    if (bytes.empty()) return std::nullopt;
    T value{};
    ReadEngineJson(bytes, value);
    return value;
  }
};

}  // namespace orq
