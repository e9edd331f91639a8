#include "platform/standins/MobileAds.h"

#include "platform/standins/ServiceLog.h"
#include "platform/standins/StandinSettings.h"
#include "platform/system/Json.h"
#include "platform/system/Settings.h"

namespace plat {

namespace {
bool g_initialized = false;
int g_responses = 0;
}  // namespace

void MobileAds::Initialize(std::function<void()> done) {
  g_initialized = true;
  Record("initialize", "");
  if (done) StandinSettings::Deliver(0, std::move(done));
}

bool MobileAds::IsInitialized() { return g_initialized; }

void MobileAds::Reset() {
  g_initialized = false;
  g_responses = 0;
}

AdValue MobileAds::PaidValue() {
  AdValue v;
  try {
    // Text with no leading number, or one out of range, makes stoll throw and gives the default,
    // 1.234567 currency units; "12abc" reads as 12.
    v.Value = std::stoll(Settings::GetOr("ads-paid-micros", "1234567"));
  } catch (const std::exception&) {
    v.Value = 1234567;
  }
  v.CurrencyCode = Settings::GetOr("ads-paid-currency", "USD");
  return v;
}

ResponseInfo MobileAds::Response(const std::string& adUnitId) {
  // One counter serves all units: after Reset, units a and b get "a#1", then "b#2".
  return ResponseInfo{Settings::GetOr("ads-network", "StandinNetwork"),
                      adUnitId + "#" + std::to_string(++g_responses)};
}

void MobileAds::Record(const std::string& what, const std::string& adUnitId, const std::string& extra) {
  json::Value line = {{"event", what}};
  if (!adUnitId.empty()) line["adUnitId"] = adUnitId;
  if (!extra.empty()) line["detail"] = extra;
  ServiceLog::Append("mobile_ads", json::Dump(line));
}

}  // namespace plat
