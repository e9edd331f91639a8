/*
 * Sends user properties and fetches invite and referrer data through the service. Properties go
 * out at once when the player is logged in and online; otherwise they wait in queueParams until
 * DelayedSender, a coroutine on the service, sees both conditions met. The static sender handle
 * and its owner keep a second sender from starting meanwhile. The invite calls share the helper
 * Get and reshape its text replies, and a deep link passes its query on to the referrer log once
 * per run.
 */
#include "sdk/analytics/ORQUser.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/net/Network.h"
#include "platform/system/Log.h"
#include "sdk/core/DomainHelper.h"
#include "sdk/core/ORQService.h"
#include "sdk/core/UriExtension.h"

namespace orq {

bool ORQUser::sendDeepLink = false;
plat::RoutineHandle ORQUser::pendingSender{};
ORQUser::PropertyMap ORQUser::queueParams;
// The service on which pendingSender was started; it is only compared, not dereferenced.
ORQService* ORQUser::senderOwner_ = nullptr;

namespace {

// Escapes quotes and control characters, and replaces invalid UTF-8 instead of throwing.
std::string QuotedKey(const std::string& key) {
  return nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The caller must have checked that service is not null. Exceptions while starting the request are
// logged, and then neither callback is called from here.
void Get(ORQService* service, const std::string& domain, const std::string& path,
         SuccessCallback<std::string> onSuccess, ErrorCallback onError) {
  try {
    service->StartRequest<std::string>(RequestInfo(DomainHelper::FormatUrl(domain, path), "GET"),
                                       std::move(onSuccess), std::move(onError), true);
  } catch (const std::exception& e) {
    service->LogException(e);
  }
}

}  // namespace

void ORQUser::ResetState() {
  sendDeepLink = false;
  pendingSender = {};
  queueParams.clear();
  senderOwner_ = nullptr;
}

void ORQUser::SetUserProperties(const std::vector<Property>& properties) {
  PropertyMap map;
  for (const auto& p : properties) {
    const std::string key = ToString(p.name);
    auto it = std::find_if(map.begin(), map.end(), [&](const auto& e) { return e.first == key; });
    // A repeated property keeps its first position and takes the last value: A=1, B=5, A=2 gives
    // A=2, B=5.
    if (it != map.end()) it->second = p.value;
    else map.emplace_back(key, p.value);
  }
  SetUserProperties(map);
}

// Writes the JSON object by hand in list order. Refused properties are logged and left out; if
// none remain, the body is "{}".
RequestInfo ORQUser::ToRequestInfo(const PropertyMap& parameters) {
  std::string body = "{";
  bool first = true;
  for (const auto& [name, value] : parameters) {
    if (name.empty()) {
      plat::Log::Error("Property name is null or empty!!");
      continue;
    }
    // The player's name and avatar travel inside "|"-separated leaderboard entries.
    if ((name == "name" || name == "avatar") && value.Text().find('|') != std::string::npos) {
      plat::Log::Error("Invalid character in " + value.Text());
      continue;
    }
    // The comma depends on what was written, not on the index: a skipped first entry followed by
    // level with value 3 gives {"level":3}. The value's JSON is inserted as it is, so it must
    // already be valid.
    body += (first ? "" : ",") + QuotedKey(name) + ":" + value.Json();
    first = false;
  }
  body += "}";
  RequestInfo request(DomainHelper::FormatUrl(DomainHelper::domainORQ, "/api/user/set"), "POST");
  request.SetBodyRaw(std::move(body));
  return request;
}

bool ORQUser::HasPendingSender() {
  // A finished sender (or one whose component went away) no longer counts.
  if (!pendingSender) return false;
  ORQService* service = ORQService::GetInstance();
  // The owner is compared first because a handle means something only to the service that started
  // it.
  return service && service == senderOwner_ && service->IsRunning(pendingSender);
}

void ORQUser::SetUserProperties(const PropertyMap& parameters) {
  ORQService* service = ORQService::GetInstance();
  if (!service) return;
  if (service->IsLoggedIn() && plat::Network::IsReachable()) {
    try {
      service->StartRequest<std::string>(ToRequestInfo(parameters), nullptr, nullptr, true);
    } catch (const std::exception& e) {
      service->LogException(e);
    }
    return;
  }
  // Replaces the waiting set and does not merge into it. A sender still waiting reads queueParams
  // only once it can send, so it picks up this newer set.
  queueParams = parameters;
  if (HasPendingSender()) return;
  senderOwner_ = service;
  pendingSender = service->StartCoroutine(DelayedSender());
}

plat::Routine ORQUser::DelayedSender() {
  ORQService* service = ORQService::GetInstance();
  if (!service) co_return;
  // The routine runs on the component, so it ends if the component goes.
  while (!(service->IsLoggedIn() && plat::Network::IsReachable())) co_await plat::NextFrame();
  std::optional<RequestInfo> request;
  try {
    // Read after the wait, so changes made while logged out or offline are included.
    request = ToRequestInfo(queueParams);
  } catch (const std::exception& e) {
    service->LogException(e);
  }
  if (request) co_await service->SendRequest<std::string>(std::move(*request), nullptr, nullptr, true);
  // Let a later logged-out SetUserProperties start a new sender.
  pendingSender = {};
  senderOwner_ = nullptr;
}

// No list and an empty list both send an empty fields value; two presets are joined as "a,b".
void ORQUser::GetProperties(const std::optional<std::vector<PropertyPreset>>& fields,
                            std::function<void(const std::string&)> onSuccess,
                            std::function<void(const std::string&)> onFail) {
  ORQService* service = ORQService::GetInstance();
  if (!service) return;
  std::string joined;
  if (fields) {
    for (size_t i = 0; i < fields->size(); ++i) joined += (i ? "," : "") + ToString((*fields)[i]);
  }
  Get(service, DomainHelper::domainORQ, "/api/user/properties?fields=" + joined,
      [onSuccess](std::optional<std::string> text) {
        if (onSuccess) onSuccess(text.value_or(""));
      },
      [onFail](int64_t, const std::string& message) {
        if (onFail) onFail(message);
      });
}

void ORQUser::GetInviteCode(std::function<void(const std::string&)> onComplete) {
  ORQService* service = ORQService::GetInstance();
  if (!service) return;
  Get(service, DomainHelper::domainGame, "/api/user/inviteCode",
      [onComplete](std::optional<std::string> text) {
        std::string code = text.value_or("");
        // The character is taken as unsigned because toupper is undefined for negative values
        // other than EOF.
        std::transform(code.begin(), code.end(), code.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (onComplete) onComplete(code);
      },
      nullptr);
}

void ORQUser::GetInviteCount(std::function<void(int32_t)> onComplete) {
  ORQService* service = ORQService::GetInstance();
  if (!service) return;
  Get(service, DomainHelper::domainGame, "/api/user/inviteCount",
      [onComplete](std::optional<std::string> text) {
        const std::string s = text.value_or("");
        int32_t count = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), count);
        // The reply must be a whole int32: "12" reports 12, while "12 " or an empty reply ends
        // here without calling onComplete.
        if (s.empty() || ec != std::errc{} || end != s.data() + s.size()) return;
        if (onComplete) onComplete(count);
      },
      nullptr);
}

// Form encoding with lowercase hex: a space becomes '+', and "inviteCode=AB1" becomes
// "inviteCode%3dAB1".
std::string ORQUser::FormEncode(const std::string& text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  // Unsigned bytes keep isalnum defined and the shift below within the 16 hex digits for non-ASCII
  // text.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '!' || c == '*' || c == '(' || c == ')') {
      out.push_back(static_cast<char>(c));
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

// The '=' is encoded too, so the whole pair can travel as one referrer value.
std::string ORQUser::GetInviteReferrerCode(const std::string& inviteCode) {
  return FormEncode("inviteCode=" + inviteCode);
}

void ORQUser::GetInviteReferrerCode(std::function<void(const std::string&)> onComplete) {
  GetInviteCode([onComplete](const std::string& code) {
    if (onComplete) onComplete(GetInviteReferrerCode(code));
  });
}

void ORQUser::GetInviteLink(std::function<void(const std::string&)> onComplete) {
  ORQService* service = ORQService::GetInstance();
  if (!service) return;
  Get(service, DomainHelper::domainGame, "/api/user/inviteLink",
      [onComplete](std::optional<std::string> text) {
        if (onComplete) onComplete(text.value_or(""));
      },
      nullptr);
}

// Returns empty text for a link without a referrer as well as for one that cannot be parsed.
std::string ORQUser::GetReferrer(const std::string& link) {
  try {
    auto value = UriExtension::GetQueryParamValue(Uri(link), "referrer");
    if (!value || value->empty()) return "";
    return UriExtension::UnescapeDataString(*value, true);
  } catch (const std::exception&) {
    return "";  // not an absolute link
  }
}

void ORQUser::LogInstallReferrer(const std::string& referrer) {
  ORQService* service = ORQService::GetInstance();
  if (!service || referrer.empty()) return;
  // Escaped so a referrer cannot add parameters of its own; the server decodes it.
  Get(service, DomainHelper::domainORQ, "/api/user/log/referrer?referrer=" + UriExtension::EscapeDataString(referrer),
      nullptr, nullptr);
}

// Returning early for a missing login or a bad link leaves the flag unset, so a later call can try
// again.
void ORQUser::SendDeepLink(const std::string& deepLink) {
  if (sendDeepLink || deepLink.empty()) return;
  ORQService* service = ORQService::GetInstance();
  if (!service || !service->IsLoggedIn()) return;
  std::string query;
  try {
    query = UriExtension::GetQuery(Uri(deepLink));
  } catch (const std::exception& e) {
    service->LogException(e);
    return;
  }
  LogInstallReferrer(query);
  // Set without waiting for the reply; further deep links are ignored until ResetState.
  sendDeepLink = true;
}

}  // namespace orq
