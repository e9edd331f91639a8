#include "sdk/core/MailBoxItem.h"

#include "sdk/core/JsonRead.h"

namespace orq {

DateTime MailBoxItem::GetCreatedAtTime() const { return TicksToDateTime(createdAt); }
DateTime MailBoxItem::GetExpiredAtTime() const { return TicksToDateTime(expiredAt); }

void ReadEngineJson(std::string_view text, MailBoxItem& out) {
  auto j = jsonread::ParseObject(text);
  jsonread::Read(j, "id", out.id);
  jsonread::Read(j, "title", out.title);
  jsonread::Read(j, "body", out.body);
  int32_t type = static_cast<int32_t>(out.type);
  jsonread::Read(j, "type", type);
  out.type = static_cast<MailContentType>(type);
  jsonread::Read(j, "reward", out.reward);
  jsonread::Read(j, "rewardType", out.rewardType);
  jsonread::Read(j, "link", out.link);
  jsonread::Read(j, "createdAt", out.createdAt);
  jsonread::Read(j, "expiredAt", out.expiredAt);
  jsonread::Read(j, "read", out.read);
  jsonread::Read(j, "used", out.used);
  jsonread::Read(j, "metaData", out.metaData);
}

}  // namespace orq
