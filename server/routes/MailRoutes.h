#pragma once

#include "server/routes/Router.h"

namespace orq_server {

class MailStore;

// Mailbox: GET /api/mail/count/all, /api/mail/all?lang=, /api/mail/read/{id},
// /api/mail/use/{id}, /api/mail/processInput/{id}?inputValue=, /api/mail/activated/{trigger};
// POST /api/mail/delete with a JSON array of ids. Actions answer 1 done,
// 0 unknown, 2 already done.
class MailRoutes : public RouteModule {
 public:
  explicit MailRoutes(MailStore& mails) : mails_(mails) {}
  void Register(Router& router) override;

 private:
  MailStore& mails_;
};

}  // namespace orq_server
