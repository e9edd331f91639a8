/*
 * Sends the inbox requests and sorts their replies into callbacks. Reading, using, answering,
 * activating and deleting go through Action, which lets IntegerOne decide whether the reply means
 * success. Counting reads a plain integer instead, and listing talks to ORQService directly
 * because it wants typed items rather than text.
 */
#include "sdk/liveops/ORQMailBox.h"

#include <nlohmann/json.hpp>

#include "sdk/core/DomainHelper.h"
#include "sdk/liveops/LiveOpsRequest.h"
#include "sdk/liveops/PackedText.h"

namespace orq {

namespace {

// Hands errorCallback on twice by copy, since a failed request and a reply other than 1 both
// report through it.
void Action(const std::string& method, const std::string& path, std::optional<std::string> body,
            std::function<void()> onSuccess, ErrorCallback errorCallback) {
  LiveOpsRequest::Send(method, DomainHelper::domainGame, path, std::move(body),
                       ORQMailBox::IntegerOne(std::move(onSuccess), errorCallback), errorCallback);
}

}  // namespace

SuccessCallback<std::string> ORQMailBox::IntegerOne(std::function<void()> onSuccess, ErrorCallback errorCallback) {
  return [onSuccess, errorCallback](std::optional<std::string> text) {
    int32_t value = 0;
    // Accepts "1", " 01 " and "+1", while "1.0", "2" and a missing body fail. This is looser than
    // LiveOpsRequest::ExactOne, which takes only the text "1".
    if (text && PackedText::TryInt32(*text, value) && value == 1) {
      if (onSuccess) onSuccess();
    } else if (errorCallback) {
      // The request itself went through, hence status 200 with an empty message.
      errorCallback(200, "");
    }
  };
}

void ORQMailBox::GetMailCount(std::function<void(int64_t)> onComplete, ErrorCallback errorCallback) {
  LiveOpsRequest::Send(
      "GET", DomainHelper::domainGame, "/api/mail/count/all", std::nullopt,
      [onComplete](std::optional<std::string> text) {
        // A missing or unreadable count reaches onComplete as 0 and is not treated as an error.
        if (onComplete) onComplete(PackedText::ToInt64(text.value_or(""), 0));
      },
      std::move(errorCallback));
}

void ORQMailBox::GetMails(std::function<void(std::optional<std::vector<MailBoxItem>>)> onComplete,
                          const std::string& lang, ErrorCallback errorCallback) {
  // LiveOpsRequest::Send delivers text only, so this call fetches the service itself. Without a
  // service it returns and neither callback runs.
  ORQService* service = ORQService::GetInstance();
  if (!service) return;
  try {
    RequestInfo request(
        DomainHelper::FormatUrl(DomainHelper::domainGame, "/api/mail/all?lang=" + LiveOpsRequest::Escape(lang)), "GET");
    service->StartRequest<std::vector<MailBoxItem>>(
        std::move(request),
        [onComplete](std::optional<std::vector<MailBoxItem>> mails) {
          // The optional is passed on as it is, so the caller must tell "no list" apart from an
          // empty one.
          if (onComplete) onComplete(std::move(mails));
        },
        std::move(errorCallback), true);
  } catch (const std::exception& e) {
    // An exception thrown while the request is built or started is logged here, without a call to
    // errorCallback.
    service->LogException(e);
  }
}

void ORQMailBox::ReadMail(const std::string& mailId, std::function<void()> onSuccess, ErrorCallback errorCallback) {
  Action("GET", "/api/mail/read/" + LiveOpsRequest::Escape(mailId), std::nullopt, std::move(onSuccess),
         std::move(errorCallback));
}

void ORQMailBox::UseMail(const std::string& mailId, std::function<void()> onSuccess, ErrorCallback errorCallback) {
  Action("GET", "/api/mail/use/" + LiveOpsRequest::Escape(mailId), std::nullopt, std::move(onSuccess),
         std::move(errorCallback));
}

void ORQMailBox::SubmitInput(const std::string& mailId, const std::string& inputValue, std::function<void()> onSuccess,
                             ErrorCallback errorCallback) {
  // The id is a path segment and the input a query value; each is escaped on its own so that the
  // "?" and "=" between them keep their meaning.
  Action("GET",
         "/api/mail/processInput/" + LiveOpsRequest::Escape(mailId) + "?inputValue=" + LiveOpsRequest::Escape(inputValue),
         std::nullopt, std::move(onSuccess), std::move(errorCallback));
}

void ORQMailBox::ActivatedTriggerPoint(const std::string& triggerPoint, std::function<void()> onSuccess,
                                       ErrorCallback errorCallback) {
  Action("GET", "/api/mail/activated/" + LiveOpsRequest::Escape(triggerPoint), std::nullopt, std::move(onSuccess),
         std::move(errorCallback));
}

void ORQMailBox::DeleteMails(const std::vector<std::string>& mailIds, std::function<void()> onSuccess,
                             ErrorCallback errorCallback) {
  const nlohmann::json ids = mailIds;
  // The body is a JSON array such as ["m1","m2"], and an empty list is still sent, as []. Invalid
  // UTF-8 in an id is replaced instead of making dump throw.
  Action("POST", "/api/mail/delete", ids.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
         std::move(onSuccess), std::move(errorCallback));
}

}  // namespace orq
