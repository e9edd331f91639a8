/*
 * Answers dependency, token and sign-in requests from settings and the device id after a fixed
 * delay, and writes analytics events to the log at once. Completions hold a weak reference to
 * alive_, so those pending at a Reset don't run.
 */
#include "platform/standins/CloudServices.h"

#include "platform/standins/ServiceLog.h"
#include "platform/standins/StandinSettings.h"
#include "platform/system/DeviceInfo.h"
#include "platform/system/Json.h"
#include "platform/system/Settings.h"

namespace plat {

namespace {
constexpr double kLatency = 0.1;
}

CloudServices& CloudServices::Get() {
  static CloudServices services;
  return services;
}

// The new object brings a fresh alive_ and zeroed counters.
void CloudServices::Reset() { *this = CloudServices(); }

void CloudServices::CheckAndFixDependenciesAsync(std::function<void(std::string)> done) {
  ++dependencyChecks_;
  std::string status = Settings::GetOr("cloud-status", StatusAvailable);
  std::weak_ptr<int> alive = alive_;
  StandinSettings::Deliver(kLatency, [alive, done = std::move(done), status] {
    if (!alive.expired() && done) done(status);
  });
}

void CloudServices::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  json::Value params = json::Value::object();
  for (const auto& p : parameters) {
    // Keeps the value's own type, so an integer stays a JSON integer; a repeated name overwrites
    // the earlier value.
    std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  }
  ServiceLog::Append("analytics", json::Dump(json::Value{{"event", name}, {"params", params}}));
}

void CloudServices::GetTokenAsync(std::function<void(std::string)> done) {
  ++tokenRequests_;
  std::weak_ptr<int> alive = alive_;
  StandinSettings::Deliver(kLatency, [alive, done = std::move(done)] {
    // substr takes at most 16 characters, so a shorter id is used whole.
    if (!alive.expired() && done) done("push-" + DeviceInfo::DeviceUniqueIdentifier().substr(0, 16));
  });
}

void CloudServices::SignInWithCredential(const SignInCredential& credential, std::function<void(SignInResult)> done) {
  const std::string mode = Settings::GetOr("cloud-signin", "ok");
  SignInResult result;
  // Cancel wins over an empty token, and an empty token fails in any other mode. A mode that is
  // neither "cancel" nor "fail" succeeds when there is a token.
  if (mode == "cancel") {
    result.kind = SignInResult::Kind::Cancelled;
  } else if (mode == "fail" || credential.token.empty()) {
    result.kind = SignInResult::Kind::Faulted;
    result.error = credential.token.empty() ? "empty credential" : "sign-in refused by the stand-in";
  } else {
    result.kind = SignInResult::Kind::Succeeded;
    result.userId = "user-" + DeviceInfo::DeviceUniqueIdentifier().substr(0, 8);
    result.displayName = "Player";
  }
  std::weak_ptr<int> alive = alive_;
  StandinSettings::Deliver(kLatency, [this, alive, done = std::move(done), result] {
    if (alive.expired()) return;
    // Set before done, so the callback already sees SignedIn() true. Cancelled or failed attempts
    // leave an existing sign-in as it is.
    if (result.kind == SignInResult::Kind::Succeeded) signedIn_ = true;
    if (done) done(result);
  });
}

}  // namespace plat
