#pragma once

#include <string>

namespace orq_server {

class Db;

// Newsletter subscribers per app, with the status codes the client knows
// (0 none, 1 subscribed, 2 unsubscribed, ...).
class SendyStore {
 public:
  explicit SendyStore(Db& db);

  // False when the address is not a plausible e-mail address.
  bool Subscribe(const std::string& appId, const std::string& userId, const std::string& email,
                 const std::string& name, const std::string& customFieldsJson);
  // False when the address is not subscribed at all.
  bool Unsubscribe(const std::string& appId, const std::string& email);
  bool Delete(const std::string& appId, const std::string& email);
  int Status(const std::string& appId, const std::string& email);
  // Sets a status directly (seed data: bounced, complained, ...).
  void SetStatus(const std::string& appId, const std::string& email, int status);

  static bool IsValidEmail(const std::string& email);

 private:
  Db& db_;
};

}  // namespace orq_server
