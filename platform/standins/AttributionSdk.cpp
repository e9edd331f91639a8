/*
 * Keeps a start flag and an attribution id, and turns starts, events and ad revenue into lines of
 * the service log. Start schedules the id for later; the track calls write their line whether or
 * not Start has run.
 */
#include "platform/standins/AttributionSdk.h"

#include <algorithm>

#include "platform/standins/ServiceLog.h"
#include "platform/standins/StandinSettings.h"
#include "platform/system/DeviceInfo.h"
#include "platform/system/Json.h"
#include "platform/system/Settings.h"

namespace plat {

namespace {
constexpr const char* kService = "attribution";

double AdidDelay() {
  try {
    return std::stod(Settings::GetOr("attribution-adid-delay", "1"));
  } catch (const std::exception&) {
    // Text that std::stod can't read, or a number out of its range, gives 1 second.
    return 1;
  }
}
}  // namespace

AttributionSdk& AttributionSdk::Get() {
  static AttributionSdk sdk;
  return sdk;
}

// The assignment also replaces alive_, so an id still on its way from an earlier Start is dropped.
void AttributionSdk::Reset() { *this = AttributionSdk(); }

void AttributionSdk::Start(const AttributionConfig& config) {
  if (started_) return;
  started_ = true;
  // The token's length is logged in place of the token itself.
  json::Value line = {{"event", "start"}, {"environment", config.environment},
                      {"appTokenLength", config.appToken.size()}};
  ServiceLog::Append(kService, json::Dump(line));
  std::weak_ptr<int> alive = alive_;
  StandinSettings::Deliver(AdidDelay(), [this, alive] {
    if (alive.expired()) return;
    // Stable per install, but not the device id itself.
    std::string id = DeviceInfo::DeviceUniqueIdentifier();
    // For example, "ab12" becomes "21ba".
    std::reverse(id.begin(), id.end());
    adid_ = id;
  });
}

void AttributionSdk::TrackEvent(const AttributionEvent& event) {
  json::Value line = {{"event", "event"}, {"token", event.token}};
  // Decided by the flag, not the amount, so a revenue of 0 set through SetRevenue is still
  // written.
  if (event.hasRevenue) {
    line["revenue"] = event.revenue;
    line["currency"] = event.currency;
  }
  ServiceLog::Append(kService, json::Dump(line));
}

void AttributionSdk::TrackAdRevenue(const AttributionAdRevenue& r) {
  json::Value line = {{"event", "ad_revenue"},         {"source", r.source},
                      {"revenue", r.revenue},          {"currency", r.currency},
                      {"network", r.adRevenueNetwork}, {"unit", r.adRevenueUnit},
                      {"placement", r.adRevenuePlacement}};
  ServiceLog::Append(kService, json::Dump(line));
}

}  // namespace plat
