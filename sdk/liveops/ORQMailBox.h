#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sdk/core/MailBoxItem.h"
#include "sdk/core/ORQService.h"

namespace orq {

// The in-game inbox: count, list, read, use, input, trigger points, delete.
class ORQMailBox {
 public:
  static void GetMailCount(std::function<void(int64_t)> onComplete, ErrorCallback errorCallback);
  // An unreadable list reaches onComplete as none.
  static void GetMails(std::function<void(std::optional<std::vector<MailBoxItem>>)> onComplete,
                       const std::string& lang, ErrorCallback errorCallback);
  static void ReadMail(const std::string& mailId, std::function<void()> onSuccess, ErrorCallback errorCallback);
  static void UseMail(const std::string& mailId, std::function<void()> onSuccess, ErrorCallback errorCallback);
  static void SubmitInput(const std::string& mailId, const std::string& inputValue, std::function<void()> onSuccess,
                          ErrorCallback errorCallback);
  static void ActivatedTriggerPoint(const std::string& triggerPoint, std::function<void()> onSuccess,
                                    ErrorCallback errorCallback);
  static void DeleteMails(const std::vector<std::string>& mailIds, std::function<void()> onSuccess,
                          ErrorCallback errorCallback);

  // Action replies: an integer 1 (white space and leading zeros allowed) is success.
  static SuccessCallback<std::string> IntegerOne(std::function<void()> onSuccess, ErrorCallback errorCallback);
};

}  // namespace orq
