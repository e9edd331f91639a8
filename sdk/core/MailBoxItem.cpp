/*
 * Reads one mail from JSON text and converts its tick fields to date values on request.
 * MailBoxItemFormatter calls the reader for each object in a mail list.
 */
#include "sdk/core/MailBoxItem.h"

#include "platform/system/Json.h"

namespace orq {

DateTime MailBoxItem::GetCreatedAtTime() const { return TicksToDateTime(createdAt); }
DateTime MailBoxItem::GetExpiredAtTime() const { return TicksToDateTime(expiredAt); }

void ReadEngineJson(std::string_view text, MailBoxItem& out) {
  auto j = plat::json::ParseObject(text);
  plat::json::ReadLenient(j, "id", out.id);
  plat::json::ReadLenient(j, "title", out.title);
  plat::json::ReadLenient(j, "body", out.body);
  // Seeded with the current type, so an untouched value is written back unchanged below. A number
  // without an enumerator, such as 9, is stored as it is.
  int32_t type = static_cast<int32_t>(out.type);
  plat::json::ReadLenient(j, "type", type);
  out.type = static_cast<MailContentType>(type);
  plat::json::ReadLenient(j, "reward", out.reward);
  plat::json::ReadLenient(j, "rewardType", out.rewardType);
  plat::json::ReadLenient(j, "link", out.link);
  plat::json::ReadLenient(j, "createdAt", out.createdAt);
  plat::json::ReadLenient(j, "expiredAt", out.expiredAt);
  plat::json::ReadLenient(j, "read", out.read);
  plat::json::ReadLenient(j, "used", out.used);
  plat::json::ReadLenient(j, "metaData", out.metaData);
}

}  // namespace orq
