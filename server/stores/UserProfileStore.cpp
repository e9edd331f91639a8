/*
 * Stores what belongs to one user in four tables: properties as JSON text, one invite code, a log
 * of referrer texts, and the invites that link an invitee to an inviter. The object holds only the
 * Db reference; its methods connect anew on each call. An invite passes through three methods:
 * InviteCode hands out a code, LogReferrer finds that code in another user's referrer text and
 * writes the invite row, and InviteCount counts the rows. Card builds on GetProperties and turns
 * the stored JSON into plain text.
 */
#include "server/stores/UserProfileStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

#include "server/Crypto.h"
#include "server/db/Db.h"
#include "server/net/PercentEncoding.h"
#include "server/Ticks.h"

namespace orq_server {
namespace {

// The unsigned char parameter matters: std::tolower is undefined for negative values, which bytes
// above 0x7F would be where char is signed.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// A property value shown as plain text: strings without their quotes.
std::string AsText(const std::string& jsonText) {
  // With exceptions turned off, malformed text gives a discarded value, which ends as an empty
  // string below. Stored "US" with its quotes gives US, the number 5 gives 5, and null gives an
  // empty string.
  const auto j = nlohmann::json::parse(jsonText, nullptr, false);
  if (j.is_string()) return j.get<std::string>();
  if (j.is_discarded() || j.is_null()) return {};
  return j.dump();
}

}  // namespace

UserProfileStore::UserProfileStore(Db& db) : db_(db) {
  // The keys carry rules that the ON CONFLICT clauses below rely on: one value per user and name,
  // one code per user with no code shared, and one inviter per invitee.
  db_.CreateSchema({
      "CREATE TABLE IF NOT EXISTS user_properties ("
      " user_id TEXT NOT NULL, name TEXT NOT NULL, value_json TEXT NOT NULL,"
      " updated_ticks BIGINT NOT NULL, PRIMARY KEY (user_id, name))",
      "CREATE TABLE IF NOT EXISTS invite_codes ("
      " user_id TEXT PRIMARY KEY, code TEXT NOT NULL UNIQUE)",
      "CREATE TABLE IF NOT EXISTS referrers ("
      " id " + db_.IdColumn() + ", user_id TEXT NOT NULL, referrer TEXT NOT NULL,"
      " ticks BIGINT NOT NULL)",
      "CREATE TABLE IF NOT EXISTS invites ("
      " invitee_id TEXT PRIMARY KEY, inviter_id TEXT NOT NULL, ticks BIGINT NOT NULL)"});
}

void UserProfileStore::SetProperties(const std::string& userId, const Properties& properties) {
  // Taken once, so every pair of the batch carries the same update time.
  const std::int64_t now = Ticks::Now();
  auto sql = db_.Connect();
  sql.Transaction([&] {
    auto upsert = sql.Prepare(
        "INSERT INTO user_properties (user_id, name, value_json, updated_ticks) VALUES (?1, ?2, ?3, ?4)"
        " ON CONFLICT (user_id, name) DO UPDATE SET value_json = ?3, updated_ticks = ?4");
    for (const auto& [name, value] : properties) {
      upsert.Bind(1, userId).Bind(2, name).Bind(3, value).Bind(4, now);
      upsert.Run();
      // The statement is prepared once and reset for the next pair. If a name occurs twice in the
      // list, the later value stays.
      upsert.Reset();
    }
  });
}

UserProfileStore::Properties UserProfileStore::GetProperties(const std::string& userId,
                                                             const std::vector<std::string>& fields) {
  auto sql = db_.Connect();
  Properties out;
  if (fields.empty()) {
    auto all = sql.Prepare("SELECT name, value_json FROM user_properties WHERE user_id = ?1 ORDER BY name");
    all.Bind(1, userId);
    while (all.Step()) out.emplace_back(all.ColumnText(0), all.ColumnText(1));
    return out;
  }
  auto one = sql.Prepare("SELECT value_json FROM user_properties WHERE user_id = ?1 AND name = ?2");
  // The result follows the order of `fields`. A name without a row is skipped, so the result can
  // be shorter than the request.
  for (const auto& field : fields) {
    one.Bind(1, userId).Bind(2, field);
    if (one.Step()) out.emplace_back(field, one.ColumnText(0));
    one.Reset();
  }
  return out;
}

PlayerCard UserProfileStore::Card(const std::string& userId) {
  PlayerCard card;
  // A property the user lacks does not come back from the query, so its card field stays empty.
  for (const auto& [name, value] : GetProperties(userId, {"countryCode", "country", "name", "avatar"})) {
    if (name == "countryCode") card.countryCode = AsText(value);
    if (name == "country") card.country = AsText(value);
    if (name == "name") card.name = AsText(value);
    if (name == "avatar") card.avatar = AsText(value);
  }
  return card;
}

std::string UserProfileStore::InviteCode(const std::string& userId) {
  auto sql = db_.Connect();
  auto find = sql.Prepare("SELECT code FROM invite_codes WHERE user_id = ?1");
  find.Bind(1, userId);
  if (find.Step()) return find.ColumnText(0);
  // A code taken by another user, or a code given to this user meanwhile by
  // another worker or process, both leave the insert undone; the look-up decides.
  auto add = sql.Prepare("INSERT INTO invite_codes (user_id, code) VALUES (?1, ?2) ON CONFLICT DO NOTHING");
  // Each round draws a new code and then reads back what the table holds for this user. If the
  // drawn code belongs to someone else, the look-up finds nothing and the next round draws again.
  while (true) {
    add.Reset();
    add.Bind(1, userId).Bind(2, Crypto::RandomHex(4)).Run();
    find.Reset();
    find.Bind(1, userId);
    if (find.Step()) return find.ColumnText(0);
  }
}

std::int64_t UserProfileStore::InviteCount(const std::string& userId) {
  auto sql = db_.Connect();
  auto count = sql.Prepare("SELECT COUNT(*) FROM invites WHERE inviter_id = ?1");
  count.Bind(1, userId);
  return count.Step() ? count.ColumnInt64(0) : 0;
}

void UserProfileStore::LogReferrer(const std::string& userId, const std::string& referrer) {
  const std::int64_t now = Ticks::Now();
  // The SDK's invite form is itself form-encoded ("inviteCode%3dabcd").
  const std::string decoded = PercentEncoding::Decode(referrer, true);
  std::string code;
  constexpr std::string_view kPrefix = "invitecode=";
  // Prefix and code are both compared in lower case, so "inviteCode%3dABCD" decodes to
  // "inviteCode=ABCD" and yields "abcd". The prefix must open the text, and all that follows it
  // counts as the code.
  if (Lower(decoded).rfind(kPrefix, 0) == 0) code = Lower(decoded.substr(kPrefix.size()));
  auto sql = db_.Connect();
  sql.Transaction([&] {
    // The log keeps the text as it was received, not the decoded form.
    sql.Prepare("INSERT INTO referrers (user_id, referrer, ticks) VALUES (?1, ?2, ?3)")
        .Bind(1, userId)
        .Bind(2, referrer)
        .Bind(3, now)
        .Run();
    // This return and the two below leave only the lambda, so the referrer row is logged even when
    // nobody is credited.
    if (code.empty()) return;
    auto inviter = sql.Prepare("SELECT user_id FROM invite_codes WHERE code = ?1");
    inviter.Bind(1, code);
    if (!inviter.Step()) return;
    const std::string inviterId = inviter.ColumnText(0);
    // Users cannot credit themselves with their own code.
    if (inviterId == userId) return;
    // The invitee is the primary key, so the first inviter stays and later referrers of the same
    // user change nothing.
    sql.Prepare("INSERT INTO invites (invitee_id, inviter_id, ticks) VALUES (?1, ?2, ?3) ON CONFLICT DO NOTHING")
        .Bind(1, userId)
        .Bind(2, inviterId)
        .Bind(3, now)
        .Run();
  });
}

std::vector<std::string> UserProfileStore::Referrers(const std::string& userId) {
  auto sql = db_.Connect();
  // Ordering by id rather than ticks keeps rows logged at the same tick in a definite order.
  auto rows = sql.Prepare("SELECT referrer FROM referrers WHERE user_id = ?1 ORDER BY id");
  rows.Bind(1, userId);
  std::vector<std::string> out;
  while (rows.Step()) out.push_back(rows.ColumnText(0));
  return out;
}

}  // namespace orq_server
