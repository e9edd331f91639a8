/*
 * Keeps one row per app and e-mail address and changes it with single SQL statements. Subscribing
 * writes status 1 and unsubscribing 2 on the same row, so an unsubscribed address stays known;
 * Delete removes the row, after which Status gives 0 again.
 */
#include "server/stores/SendyStore.h"

#include <cctype>
#include <cstdint>

#include "server/db/Db.h"
#include "server/Ticks.h"

namespace orq_server {

SendyStore::SendyStore(Db& db) : db_(db) {
  db_.CreateSchema({
      "CREATE TABLE IF NOT EXISTS sendy_subscribers ("
      " app_id TEXT NOT NULL, email TEXT NOT NULL, user_id TEXT NOT NULL, name TEXT NOT NULL,"
      " custom_json TEXT NOT NULL, status BIGINT NOT NULL, ticks BIGINT NOT NULL,"
      " PRIMARY KEY (app_id, email))"});
}

bool SendyStore::IsValidEmail(const std::string& email) {
  if (email.size() < 3 || email.size() > 254) return false;
  const auto at = email.find('@');
  if (at == std::string::npos || at == 0 || at + 1 >= email.size() || email.find('@', at + 1) != std::string::npos)
    return false;
  // The unsigned type matters: as signed chars, bytes from 0x80 up would be negative, compare
  // below a space and make UTF-8 letters fail.
  for (unsigned char c : email)
    if (c <= ' ' || c == 0x7f || c == '/' || c == '\\') return false;
  return email.find('.', at) != std::string::npos;
}

bool SendyStore::Subscribe(const std::string& appId, const std::string& userId, const std::string& email,
                           const std::string& name, const std::string& customFieldsJson) {
  if (!IsValidEmail(email)) return false;
  auto sql = db_.Connect();
  // Subscribing again reuses the row: it replaces user, name and custom fields and turns an
  // unsubscribed address back to 1.
  sql.Prepare(
         "INSERT INTO sendy_subscribers (app_id, email, user_id, name, custom_json, status, ticks)"
         " VALUES (?1, ?2, ?3, ?4, ?5, 1, ?6) ON CONFLICT (app_id, email) DO UPDATE SET"
         " user_id = ?3, name = ?4, custom_json = ?5, status = 1, ticks = ?6")
      .Bind(1, appId)
      .Bind(2, email)
      .Bind(3, userId)
      .Bind(4, name)
      .Bind(5, customFieldsJson)
      .Bind(6, Ticks::Now())
      .Run();
  return true;
}

bool SendyStore::Unsubscribe(const std::string& appId, const std::string& email) {
  auto sql = db_.Connect();
  auto update = sql.Prepare("UPDATE sendy_subscribers SET status = 2, ticks = ?3 WHERE app_id = ?1 AND email = ?2");
  update.Bind(1, appId).Bind(2, email).Bind(3, Ticks::Now()).Run();
  // True also for an address that was unsubscribed before, as its row still matches.
  return update.Changes() > 0;
}

bool SendyStore::Delete(const std::string& appId, const std::string& email) {
  auto sql = db_.Connect();
  auto del = sql.Prepare("DELETE FROM sendy_subscribers WHERE app_id = ?1 AND email = ?2");
  del.Bind(1, appId).Bind(2, email).Run();
  return del.Changes() > 0;
}

int SendyStore::Status(const std::string& appId, const std::string& email) {
  auto sql = db_.Connect();
  auto find = sql.Prepare("SELECT status FROM sendy_subscribers WHERE app_id = ?1 AND email = ?2");
  find.Bind(1, appId).Bind(2, email);
  return find.Step() ? static_cast<int>(find.ColumnInt64(0)) : 0;
}

// A new row gets an empty user and name; on an existing one only the status changes and ticks
// keeps its old value.
void SendyStore::SetStatus(const std::string& appId, const std::string& email, int status) {
  auto sql = db_.Connect();
  sql.Prepare(
         "INSERT INTO sendy_subscribers (app_id, email, user_id, name, custom_json, status, ticks)"
         " VALUES (?1, ?2, '', '', '{}', ?3, ?4) ON CONFLICT (app_id, email) DO UPDATE SET status = ?3")
      .Bind(1, appId)
      .Bind(2, email)
      .Bind(3, std::int64_t{status})
      .Bind(4, Ticks::Now())
      .Run();
}

}  // namespace orq_server
