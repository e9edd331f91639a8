#pragma once
#include <cstdint>
#include <string>

#include "sdk/core/ISerializableObject.h"

namespace orq {

// Body of the update check (engine JSON, keys in field order).
class GetUpdateAppRequest : public ISerializableObject {
 public:
  GetUpdateAppRequest(std::string appId, int32_t os, std::string version, std::string lang, std::string sdkVersion);

  std::string appId;
  int32_t os = 0;
  std::string version;
  std::string lang;
  std::string sdkVersion;

  std::string ToEngineJson() const override;
};

}  // namespace orq
