/*
 * Declares the JSON implementation of the response resolver, which ORQCore owns and returns from
 * GetResponseResolver.
 */
#pragma once
#include "sdk/core/IORQResponseResolver.h"
#include "sdk/core/JsonFormatter.h"
#include "sdk/core/MailBoxItemFormatter.h"

namespace orq {

class JsonResonseResolver : public IORQResponseResolver {
 public:
  JsonResonseResolver();
  std::shared_ptr<IResponseFormatter<LoginResponse>> GetLoginResponseFormatter() override;
  std::shared_ptr<IResponseFormatter<std::vector<MailBoxItem>>> GetMailBoxResponseFormatter() override;

  // The getter returns whatever pointer is stored here at that time.
  std::shared_ptr<JsonFormatter<LoginResponse>> loginResponseJsonFormatter;
  std::shared_ptr<MailBoxItemFormatter> mailboxFormmater;
};

}  // namespace orq
