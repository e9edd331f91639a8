/*
 * Gives each pair of app id and device id a lasting user id, kept in one row of the users table.
 * Login looks the pair up and either refreshes the row or inserts a new one with a random id.
 * Lookup and write share one lock and one transaction, so two logins of the same new device cannot
 * both find nothing and insert.
 */
#include "server/UserStore.h"

#include "server/Crypto.h"
#include "server/Db.h"
#include "server/Ticks.h"

namespace orq_server {

UserStore::UserStore(Db& db) : db_(db) {
  auto lock = db_.Lock();
  db_.Exec(
      "CREATE TABLE IF NOT EXISTS users ("
      " user_id TEXT PRIMARY KEY,"
      " app_id TEXT NOT NULL,"
      " device_id TEXT NOT NULL,"
      " version TEXT NOT NULL,"
      " os INTEGER NOT NULL,"
      " pk_name TEXT NOT NULL,"
      " sdk_version TEXT NOT NULL,"
      " created_ticks INTEGER NOT NULL,"
      " last_login_ticks INTEGER NOT NULL,"
      " UNIQUE (app_id, device_id))");
}

std::string UserStore::Login(const LoginIdentity& id) {
  const std::int64_t now = Ticks::Now();
  auto lock = db_.Lock();
  std::string userId;
  db_.Transaction([&] {
    auto find = db_.Prepare("SELECT user_id FROM users WHERE app_id = ?1 AND device_id = ?2");
    find.Bind(1, id.appId).Bind(2, id.deviceId);
    // The UNIQUE constraint allows at most one match, so a single step is enough.
    if (find.Step()) {
      userId = find.ColumnText(0);
      db_.Prepare(
             "UPDATE users SET version = ?2, os = ?3, pk_name = ?4, sdk_version = ?5,"
             " last_login_ticks = ?6 WHERE user_id = ?1")
          .Bind(1, userId)
          .Bind(2, id.version)
          .Bind(3, std::int64_t{id.os})
          .Bind(4, id.pkName)
          .Bind(5, id.sdkVersion)
          .Bind(6, now)
          .Run();
      // Leaves only the lambda; Login goes on to return the id found.
      return;
    }
    userId = Crypto::RandomHex(16);
    // Parameter 8 is used twice, so a new user's creation and last login times are equal. The
    // update above leaves created_ticks alone.
    db_.Prepare(
           "INSERT INTO users (user_id, app_id, device_id, version, os, pk_name, sdk_version,"
           " created_ticks, last_login_ticks) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?8)")
        .Bind(1, userId)
        .Bind(2, id.appId)
        .Bind(3, id.deviceId)
        .Bind(4, id.version)
        .Bind(5, std::int64_t{id.os})
        .Bind(6, id.pkName)
        .Bind(7, id.sdkVersion)
        .Bind(8, now)
        .Run();
  });
  return userId;
}

}  // namespace orq_server
