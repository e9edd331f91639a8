/*
 * Posts the app's id, system, version and language to the update endpoint and sorts the reply into
 * three outcomes: an update, nothing new, or an error. The login info supplies the app data, so it
 * is obtained first if absent.
 */
#include "sdk/analytics/ORQApp.h"

#include "sdk/analytics/GetUpdateAppRequest.h"
#include "sdk/core/DomainHelper.h"

namespace orq {

void ORQApp::GetUpdate(const std::string& lang, std::function<void(const UpdateInfo&)> onSuccess,
                       std::function<void()> nothingUpdateCallBack, ErrorCallback errorCallback) {
  ORQService* service = ORQService::GetInstance();
  if (!service) return;
  if (!service->loginInfo) service->GetLoginInfo();
  if (!service->loginInfo) {
    service->LogError("LoginInfo is null");
    return;
  }
  const LoginInfo& info = *service->loginInfo;
  try {
    RequestInfo request(DomainHelper::FormatUrl(DomainHelper::domainORQ, "/api/app/getUpdate"), "POST");
    request.SetTimeout(1);
    service->GetRequestResolver().Resolve(
        request, GetUpdateAppRequest(info.appId, info.os, info.version, lang, ORQService::GetSDKVersion()));
    service->StartRequest<std::string>(
        std::move(request),
        [service, onSuccess, nothingUpdateCallBack, errorCallback](std::optional<std::string> text) {
          // An empty reply means there is no update; it is not an error.
          if (!text || text->empty()) {
            if (nothingUpdateCallBack) nothingUpdateCallBack();
            return;
          }
          UpdateInfo info;
          try {
            ReadEngineJson(*text, info);
          } catch (const std::exception& e) {
            // The request itself succeeded but its text could not be read as UpdateInfo, hence
            // status 200 together with the parser's message.
            service->LogException(e);
            if (errorCallback) errorCallback(200, e.what());
            return;
          }
          if (onSuccess) onSuccess(info);
        },
        errorCallback, false);
  } catch (const std::exception& e) {
    service->LogException(e);
  }
}

}  // namespace orq
