/*
 * Sends requests to the ads host through ORQService and turns the replies into a Campaign or an
 * AdSourceType. Each request method returns at once without a service; otherwise it builds and
 * starts its request inside Guarded. The callbacks are copied into the reply handlers, as these
 * can run after the method has returned.
 */
#include "sdk/ads/ORQAds.h"

#include <nlohmann/json.hpp>

#include <charconv>

#include "sdk/core/DomainHelper.h"

namespace orq {

namespace {

// The service is looked up again here; without one the request is dropped and neither callback
// runs.
void StartRequest(RequestInfo request, SuccessCallback<std::string> onSuccess, ErrorCallback onError) {
  if (ORQService* service = ORQService::GetInstance())
    service->StartRequest<std::string>(std::move(request), std::move(onSuccess), std::move(onError), true);
}

// Parsing comes before onComplete, so a reply that is no JSON object throws out of the handler and
// onComplete is not called with half a campaign.
SuccessCallback<std::string> CampaignHandler(std::function<void(std::optional<Campaign>)> onComplete) {
  return [onComplete](std::optional<std::string> text) {
    std::optional<Campaign> campaign;
    if (text && !text->empty()) {
      campaign.emplace();
      ReadEngineJson(*text, *campaign);  // a failure reaches the error callback as 500
    }
    if (onComplete) onComplete(std::move(campaign));
  };
}

// Covers the building and starting of a request. An exception is logged and goes no further, so
// the caller is not told.
void Guarded(const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& e) {
    if (ORQService* service = ORQService::GetInstance()) service->LogException(e);
  }
}

}  // namespace

std::string ORQAds::RequestAdsUrl() { return DomainHelper::FormatUrl(DomainHelper::domainAds, "/api/ads/request"); }
std::string ORQAds::LoadAdsUrl() { return DomainHelper::FormatUrl(DomainHelper::domainAds, "/api/ads/load?type={0}"); }
std::string ORQAds::ActionAdUrl() { return DomainHelper::FormatUrl(DomainHelper::domainAds, "/api/ads/interact"); }
std::string ORQAds::GetAdSourceUrl() { return DomainHelper::FormatUrl(DomainHelper::domainAds, "/api/ads/getAdSource"); }

void ORQAds::RequestAdsCampaign(std::function<void(std::optional<Campaign>)> onComplete, ErrorCallback errorCallback) {
  if (!ORQService::GetInstance()) return;
  Guarded([&] { StartRequest(RequestInfo(RequestAdsUrl(), "GET"), CampaignHandler(onComplete), errorCallback); });
}

void ORQAds::LoadAds(int32_t type, std::function<void(std::optional<Campaign>)> onComplete,
                     ErrorCallback errorCallback) {
  if (!ORQService::GetInstance()) return;
  Guarded([&] {
    std::string url = LoadAdsUrl();
    // Type 4 turns "type={0}" into "type=4". LoadAdsUrl must keep the placeholder: without it find
    // returns npos, replace throws and no request is sent.
    url.replace(url.find("{0}"), 3, std::to_string(type));
    StartRequest(RequestInfo(url, "GET"), CampaignHandler(onComplete), errorCallback);
  });
}

void ORQAds::ActionAds(ActionAdsData::AdsActionType act, int32_t type, const std::string& campId,
                       std::function<void()> onComplete, ErrorCallback errorCallback) {
  ORQService* service = ORQService::GetInstance();
  if (!service) return;
  Guarded([&] {
    RequestInfo request(ActionAdUrl(), "POST");
    request.SetContentType(RequestInfo::JSON_CONTENT_TYPE);
    service->GetRequestResolver().Resolve(request, ActionAdsData(campId, act, type));
    // The text of the reply is ignored; success alone triggers onComplete.
    StartRequest(
        std::move(request),
        [onComplete](std::optional<std::string>) {
          if (onComplete) onComplete();
        },
        errorCallback);
  });
}

void ORQAds::GetAdSource(int32_t type, std::function<void(AdSourceType)> onComplete) {
  if (!ORQService::GetInstance()) return;
  Guarded([&] {
    RequestInfo request(GetAdSourceUrl() + "?type=" + std::to_string(type), "GET");
    // ORQAdManager shows nothing until this answer or a failure is in, so the timeout also limits
    // the wait for an ad.
    request.SetTimeout(1);
    StartRequest(
        std::move(request),
        [onComplete](std::optional<std::string> text) {
          const std::string s = text.value_or("");
          int32_t value = 0;
          // from_chars stops at the first character that is no digit, hence the check of end: "2"
          // gives 2, while "2x", " 2", an empty text or a number too large for 32 bits give
          // OutHouse. A whole number is passed on even if the enum has no name for it.
          auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
          const bool ok = !s.empty() && ec == std::errc{} && end == s.data() + s.size();
          if (onComplete) onComplete(ok ? static_cast<AdSourceType>(value) : AdSourceType::OutHouse);
        },
        [onComplete](int64_t, const std::string&) {
          if (onComplete) onComplete(AdSourceType::OutHouse);
        });
  });
}

std::string ActionAdsData::ToEngineJson() const {
  nlohmann::ordered_json j;
  j["campId"] = campId;
  j["act"] = static_cast<int32_t>(act);
  j["type"] = type;
  // Written on one line with the keys in the order set above; invalid UTF-8 is replaced where the
  // default handler would throw.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace orq
