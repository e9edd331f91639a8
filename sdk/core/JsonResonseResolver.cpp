/*
 * Creates the login and mail list formatters once, at construction, and hands out shared pointers
 * to them, so callers share the objects instead of getting new ones.
 */
#include "sdk/core/JsonResonseResolver.h"

namespace orq {

JsonResonseResolver::JsonResonseResolver()
    : loginResponseJsonFormatter(std::make_shared<JsonFormatter<LoginResponse>>()),
      mailboxFormmater(std::make_shared<MailBoxItemFormatter>()) {}

std::shared_ptr<IResponseFormatter<LoginResponse>> JsonResonseResolver::GetLoginResponseFormatter() {
  return loginResponseJsonFormatter;
}

std::shared_ptr<IResponseFormatter<std::vector<MailBoxItem>>> JsonResonseResolver::GetMailBoxResponseFormatter() {
  return mailboxFormmater;
}

}  // namespace orq
