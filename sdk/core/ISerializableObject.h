#pragma once
#include <string>

namespace orq {

// Request records sent as engine JSON.
class ISerializableObject {
 public:
  virtual ~ISerializableObject() = default;
  virtual std::string ToEngineJson() const = 0;
};

}  // namespace orq
