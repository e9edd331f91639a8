/*
 * Carries the fields of one ad report from the caller to their JSON form.
 */
#pragma once
#include <cstdint>
#include <string>

#include "sdk/core/ISerializableObject.h"

namespace orq {

// Body of a show / click report.
class ActionAdsData : public ISerializableObject {
 public:
  // The numbers are sent as they stand, so a click goes out with "act" set to 2.
  enum class AdsActionType : int32_t { Show = 1, Click = 2 };

  ActionAdsData(std::string campId, AdsActionType act, int32_t type) : campId(std::move(campId)), act(act), type(type) {}

  std::string campId;
  AdsActionType act;
  int32_t type;

  std::string ToEngineJson() const override;
};

}  // namespace orq
