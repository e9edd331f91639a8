#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Routine.h"
#include "sdk/analytics/Property.h"
#include "sdk/core/RequestInfo.h"

namespace orq {

class ORQService;

// The backend's profile of the player: properties (held back until a login
// and a network exist), invite code / count / link, install referrer, deep link.
class ORQUser {
 public:
  // Property name -> value, in the caller's order.
  using PropertyMap = std::vector<std::pair<std::string, PropertyValue>>;

  static void SetUserProperties(const std::vector<Property>& properties);
  static void SetUserProperties(const PropertyMap& parameters);
  // The set-properties request with the invalid pairs left out (and logged).
  static RequestInfo ToRequestInfo(const PropertyMap& parameters);

  static void GetProperties(const std::optional<std::vector<PropertyPreset>>& fields,
                            std::function<void(const std::string&)> onSuccess,
                            std::function<void(const std::string&)> onFail);
  static void GetInviteCode(std::function<void(const std::string&)> onComplete);
  static void GetInviteCount(std::function<void(int32_t)> onComplete);
  // "inviteCode=" + code, form-encoded ("inviteCode%3dABC").
  static std::string GetInviteReferrerCode(const std::string& inviteCode);
  static void GetInviteReferrerCode(std::function<void(const std::string&)> onComplete);
  static void GetInviteLink(std::function<void(const std::string&)> onComplete);
  // The "referrer" query value of a link, decoded once more; "" when absent.
  static std::string GetReferrer(const std::string& link);
  static void LogInstallReferrer(const std::string& referrer);
  static void SendDeepLink(const std::string& deepLink);

  // Form encoding: space as "+", reserved characters as "%xx" in lower case.
  static std::string FormEncode(const std::string& text);

  // State of this run (tests start each case from a clean one).
  static bool sendDeepLink;
  static plat::RoutineHandle pendingSender;
  static PropertyMap queueParams;
  static bool HasPendingSender();
  static void ResetState();

 private:
  static plat::Routine DelayedSender();
  static ORQService* senderOwner_;
};

}  // namespace orq
