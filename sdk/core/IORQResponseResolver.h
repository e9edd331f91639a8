/*
 * Lets the service layer obtain its login and mail list formatters through an interface, without
 * depending on the concrete classes that parse the replies.
 */
#pragma once
#include <memory>
#include <vector>

#include "sdk/core/IResponseFormatter.h"
#include "sdk/core/LoginResponse.h"
#include "sdk/core/MailBoxItem.h"

namespace orq {

class IORQResponseResolver {
 public:
  virtual ~IORQResponseResolver() = default;
  virtual std::shared_ptr<IResponseFormatter<LoginResponse>> GetLoginResponseFormatter() = 0;
  virtual std::shared_ptr<IResponseFormatter<std::vector<MailBoxItem>>> GetMailBoxResponseFormatter() = 0;
};

}  // namespace orq
