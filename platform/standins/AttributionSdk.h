#pragma once
// Stand-in for the attribution SDK: start, events by token, ad-revenue records and the device
// attribution id. Every call is written to the "attribution" service log.
#include <memory>
#include <string>

namespace plat {

struct AttributionConfig {
  std::string appToken;
  std::string environment = "production";  // "production" or "sandbox"
};

struct AttributionEvent {
  std::string token;  // 6 characters
  double revenue = 0;
  std::string currency;
  bool hasRevenue = false;
  void SetRevenue(double amount, std::string currencyCode) {
    revenue = amount;
    currency = std::move(currencyCode);
    hasRevenue = true;
  }
};

struct AttributionAdRevenue {
  std::string source;  // the SDK's identifier of the ad SDK that served the ad
  double revenue = 0;
  std::string currency;
  std::string adRevenueNetwork, adRevenueUnit, adRevenuePlacement;
  void SetRevenue(double amount, std::string currencyCode) {
    revenue = amount;
    currency = std::move(currencyCode);
  }
};

class AttributionSdk {
 public:
  static constexpr const char* SourceMediation = "mediation_sdk";
  static constexpr const char* SourceMobileAds = "mobile_ads_sdk";

  static AttributionSdk& Get();
  void Reset();

  void Start(const AttributionConfig& config);
  bool IsStarted() const { return started_; }
  void TrackEvent(const AttributionEvent& event);
  void TrackAdRevenue(const AttributionAdRevenue& revenue);
  // Empty until "attribution-adid-delay" seconds after Start.
  std::string GetAdid() const { return adid_; }

 private:
  AttributionSdk() = default;
  bool started_ = false;
  std::string adid_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace plat
