/*
 * Turns a login into a user id by way of a single upsert on the users table. The constructor
 * creates that table, and its UNIQUE pair of app and device is the conflict target Login needs.
 */
#include "server/stores/UserStore.h"

#include "server/Crypto.h"
#include "server/db/Db.h"
#include "server/db/DbError.h"
#include "server/Ticks.h"

namespace orq_server {

UserStore::UserStore(Db& db) : db_(db) {
  db_.CreateSchema({
      "CREATE TABLE IF NOT EXISTS users ("
      " user_id TEXT PRIMARY KEY,"
      " app_id TEXT NOT NULL,"
      " device_id TEXT NOT NULL,"
      " version TEXT NOT NULL,"
      " os BIGINT NOT NULL,"
      " pk_name TEXT NOT NULL,"
      " sdk_version TEXT NOT NULL,"
      " created_ticks BIGINT NOT NULL,"
      " last_login_ticks BIGINT NOT NULL,"
      " UNIQUE (app_id, device_id))"});
}

std::string UserStore::Login(const LoginIdentity& id) {
  const std::int64_t now = Ticks::Now();
  auto sql = db_.Connect();
  // One statement, so the same device logging in on two workers or processes at once gets one user.
  auto login = sql.Prepare(
      "INSERT INTO users (user_id, app_id, device_id, version, os, pk_name, sdk_version,"
      " created_ticks, last_login_ticks) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?8)"
      " ON CONFLICT (app_id, device_id) DO UPDATE SET version = ?4, os = ?5, pk_name = ?6, sdk_version = ?7,"
      " last_login_ticks = ?8 RETURNING user_id");
  // The random id counts only when a new row is inserted. For a known device the update leaves
  // user_id and created_ticks alone, and RETURNING gives back the stored id.
  login.Bind(1, Crypto::RandomHex(16))
      .Bind(2, id.appId)
      .Bind(3, id.deviceId)
      .Bind(4, id.version)
      .Bind(5, std::int64_t{id.os})
      .Bind(6, id.pkName)
      .Bind(7, id.sdkVersion)
      .Bind(8, now);
  // Insert and update both return a row, so having none is treated as a database error.
  if (!login.Step()) throw DbError("login: no user row");
  std::string userId = login.ColumnText(0);
  login.Run();
  return userId;
}

}  // namespace orq_server
