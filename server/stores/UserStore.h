#pragma once

#include <string>

#include "server/stores/Identity.h"

namespace orq_server {

class Db;

// Users are one per (app id, device id); the user id stays the same across logins.
class UserStore {
 public:
  explicit UserStore(Db& db);

  // Creates the user on first login, refreshes the device details on later ones.
  std::string Login(const LoginIdentity& identity);

 private:
  Db& db_;
};

}  // namespace orq_server
