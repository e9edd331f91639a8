/*
 * Issues random bearer tokens and later turns them back into sessions. The table holds a SHA-256
 * hash instead of the token, so Find hashes what it is given and looks that up. Issue and Find
 * both take the time in milliseconds from the clock passed to the constructor, so expiry follows
 * that clock.
 */
#include "server/stores/TokenStore.h"

#include "server/Crypto.h"
#include "server/db/Db.h"

namespace orq_server {

TokenStore::TokenStore(Db& db, Clock clock) : db_(db), clock_(std::move(clock)) {
  db_.CreateSchema({
      "CREATE TABLE IF NOT EXISTS tokens ("
      " token_hash TEXT PRIMARY KEY,"
      " user_id TEXT NOT NULL,"
      " app_id TEXT NOT NULL,"
      " device_id TEXT NOT NULL,"
      " issued_ms BIGINT NOT NULL,"
      " expires_ms BIGINT NOT NULL)",
      "CREATE INDEX IF NOT EXISTS tokens_by_user ON tokens (user_id, issued_ms)"});
}

std::int64_t TokenStore::NowMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(clock_().time_since_epoch()).count();
}

std::string TokenStore::Issue(const Session& session, std::chrono::seconds ttl) {
  const std::string token = Crypto::RandomHex(32);
  const std::int64_t now = NowMs();
  // At now 1000000 a ttl of 60 seconds gives 1060000. Find wants expires_ms greater than now, so
  // the last good millisecond is 1059999.
  const std::int64_t expires = now + std::chrono::duration_cast<std::chrono::milliseconds>(ttl).count();
  auto sql = db_.Connect();
  sql.Transaction([&] {
    // Expired rows are cleared while issuing, not in Find. The <= is the exact opposite of Find's
    // test, so this step removes no token that Find would still accept.
    sql.Prepare("DELETE FROM tokens WHERE expires_ms <= ?1").Bind(1, now).Run();
    sql.Prepare(
           "INSERT INTO tokens (token_hash, user_id, app_id, device_id, issued_ms, expires_ms)"
           " VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
        .Bind(1, Crypto::Sha256Hex(token))
        .Bind(2, session.userId)
        .Bind(3, session.appId)
        .Bind(4, session.deviceId)
        .Bind(5, now)
        .Bind(6, expires)
        .Run();
    sql.Prepare(
           "DELETE FROM tokens WHERE user_id = ?1 AND token_hash NOT IN ("
           " SELECT token_hash FROM tokens WHERE user_id = ?1"
           " ORDER BY issued_ms DESC, token_hash DESC LIMIT ?2)")
        .Bind(1, session.userId)
        .Bind(2, std::int64_t{kMaxTokensPerDevice})
        .Run();
  });
  // The caller must keep this value, as it can't be recovered from the stored hash.
  return token;
}

std::optional<Session> TokenStore::Find(const std::string& token) const {
  if (token.empty()) return std::nullopt;
  const std::string hash = Crypto::Sha256Hex(token);
  const std::int64_t now = NowMs();
  auto sql = db_.Connect();
  auto st = sql.Prepare(
      "SELECT user_id, app_id, device_id FROM tokens WHERE token_hash = ?1 AND expires_ms > ?2");
  st.Bind(1, hash).Bind(2, now);
  if (!st.Step()) return std::nullopt;
  return Session{st.ColumnText(0), st.ColumnText(1), st.ColumnText(2)};
}

void TokenStore::RevokeAll() {
  auto sql = db_.Connect();
  sql.Exec("DELETE FROM tokens");
}

}  // namespace orq_server
