#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/core/Ticks.h"

namespace orq {

enum class MailContentType : int32_t { Normal = 1, Reward = 2, OpenLink = 3, Input = 4 };

// One mail (engine JSON). Kept with the core because the response resolver
// has a dedicated formatter for mail lists.
class MailBoxItem {
 public:
  std::string id;
  std::string title;
  std::string body;
  MailContentType type = static_cast<MailContentType>(0);
  std::string reward;
  std::string rewardType;
  std::string link;
  int64_t createdAt = 0;  // ticks
  int64_t expiredAt = 0;  // ticks
  bool read = false;
  bool used = false;
  std::string metaData;

  DateTime GetCreatedAtTime() const;
  DateTime GetExpiredAtTime() const;
};

void ReadEngineJson(std::string_view text, MailBoxItem& out);

}  // namespace orq
