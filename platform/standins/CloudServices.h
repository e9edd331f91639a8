#pragma once
// Stand-in for the platform's cloud services: dependency check, analytics events (written to the
// "analytics" service log), the push-messaging token and sign-in. Completions run on the main
// thread, a frame or more after the call. Remote configuration is RemoteConfig.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace plat {

struct AnalyticsParameter {
  std::string name;
  std::variant<int64_t, double, std::string> value;
  AnalyticsParameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
  AnalyticsParameter(std::string n, int v) : name(std::move(n)), value(static_cast<int64_t>(v)) {}
  AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
  AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
};

struct SignInCredential {
  std::string provider;  // "google.com", "facebook.com"
  std::string token;
};

struct SignInResult {
  enum class Kind { Succeeded, Cancelled, Faulted };
  Kind kind = Kind::Faulted;
  std::string userId, displayName, error;
};

class CloudServices {
 public:
  // The service's predefined events and parameters.
  static constexpr const char* EventEarnVirtualCurrency = "earn_virtual_currency";
  static constexpr const char* EventSpendVirtualCurrency = "spend_virtual_currency";
  static constexpr const char* EventLevelStart = "level_start";
  static constexpr const char* EventLevelEnd = "level_end";
  static constexpr const char* ParameterVirtualCurrencyName = "virtual_currency_name";
  static constexpr const char* ParameterValue = "value";
  static constexpr const char* ParameterItemName = "item_name";
  static constexpr const char* StatusAvailable = "Available";

  static CloudServices& Get();
  void Reset();

  // Completes once with "Available" or the status set by "cloud-status".
  void CheckAndFixDependenciesAsync(std::function<void(std::string status)> done);
  int dependencyChecks() const { return dependencyChecks_; }

  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {});

  void GetTokenAsync(std::function<void(std::string token)> done);
  int tokenRequests() const { return tokenRequests_; }

  // Steered by "cloud-signin": "ok", "cancel", "fail".
  void SignInWithCredential(const SignInCredential& credential, std::function<void(SignInResult)> done);
  void SignOut() { signedIn_ = false; }
  bool SignedIn() const { return signedIn_; }

 private:
  CloudServices() = default;
  int dependencyChecks_ = 0;
  int tokenRequests_ = 0;
  bool signedIn_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace plat
