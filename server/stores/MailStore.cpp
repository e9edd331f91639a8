/*
 * Keeps templates, each user's mails and the end times of templates in three tables. A mail row
 * holds the user's own state (times, read, used, deleted, input), while text, reward and type are
 * joined from the template when mails are read. Mails for everyone are created lazily: List and
 * Count first run DeliverLocked with an empty trigger point, and Activate runs it for a named one.
 * The user's later actions set flags on those rows, matched by user and mail id together.
 */
#include "server/stores/MailStore.h"

#include <nlohmann/json.hpp>

#include "server/Crypto.h"
#include "server/db/Db.h"
#include "server/Ticks.h"

namespace orq_server {
namespace {

// Tries the requested language, then "en", then the first string in the object. With
// {"en":"Hi","vi":"Chao"}, "vi" gives Chao and "fr" gives Hi; with only "vi" present, "fr" gives
// Chao. A plain JSON string serves every language.
std::string InLanguage(const std::string& textsJson, const std::string& lang) {
  // With exceptions switched off, malformed JSON becomes a discarded value, neither string nor
  // object, so it ends as empty text instead of failing the whole list.
  const auto j = nlohmann::json::parse(textsJson, nullptr, false);
  if (j.is_string()) return j.get<std::string>();
  if (!j.is_object()) return {};
  for (const std::string& key : {lang, std::string("en")}) {
    if (auto it = j.find(key); it != j.end() && it->is_string()) return it->get<std::string>();
  }
  for (const auto& [key, value] : j.items())
    if (value.is_string()) return value.get<std::string>();
  return {};
}

// ReadMail takes these by position, 0 to 12, so a column added or moved here must change there
// too. The query has to alias user_mails as m and mail_templates as t.
constexpr const char* kMailColumns =
    "m.mail_id, t.titles_json, t.bodies_json, t.type, t.reward, t.reward_type, t.link, m.created_ticks,"
    " m.expired_ticks, m.read, m.used, t.meta_data, m.input_value";

MailStore::Mail ReadMail(const Statement& s, const std::string& lang) {
  MailStore::Mail m;
  m.id = s.ColumnText(0);
  m.title = InLanguage(s.ColumnText(1), lang);
  m.body = InLanguage(s.ColumnText(2), lang);
  m.type = static_cast<int>(s.ColumnInt64(3));
  m.reward = s.ColumnText(4);
  m.rewardType = s.ColumnText(5);
  m.link = s.ColumnText(6);
  m.createdAt = s.ColumnInt64(7);
  m.expiredAt = s.ColumnInt64(8);
  m.read = s.ColumnInt64(9) != 0;
  m.used = s.ColumnInt64(10) != 0;
  m.metaData = s.ColumnText(11);
  m.inputValue = s.ColumnText(12);
  return m;
}

}  // namespace

// UNIQUE (user_id, template_id) limits a user to one copy of a template; when two requests deliver
// at once, the insert in DeliverLocked hits it and is ignored. The store keeps a reference to db,
// which must outlive it.
MailStore::MailStore(Db& db) : db_(db) {
  db_.CreateSchema({
      "CREATE TABLE IF NOT EXISTS mail_templates ("
      " template_id TEXT PRIMARY KEY, app_id TEXT NOT NULL, trigger_point TEXT NOT NULL, type BIGINT NOT NULL,"
      " titles_json TEXT NOT NULL, bodies_json TEXT NOT NULL, reward TEXT NOT NULL, reward_type TEXT NOT NULL,"
      " link TEXT NOT NULL, meta_data TEXT NOT NULL, lifetime_seconds BIGINT NOT NULL)",
      "CREATE TABLE IF NOT EXISTS user_mails ("
      " mail_id TEXT PRIMARY KEY, user_id TEXT NOT NULL, template_id TEXT NOT NULL,"
      " created_ticks BIGINT NOT NULL, expired_ticks BIGINT NOT NULL, read BIGINT NOT NULL DEFAULT 0,"
      " used BIGINT NOT NULL DEFAULT 0, deleted BIGINT NOT NULL DEFAULT 0, input_value TEXT NOT NULL DEFAULT '',"
      " UNIQUE (user_id, template_id))",
      // A table of its own, so databases made before templates could end need no change.
      "CREATE TABLE IF NOT EXISTS mail_template_ends ("
      " template_id TEXT PRIMARY KEY, ended_ticks BIGINT NOT NULL)"});
}

// Delivered mails show an edit at once because text and reward are read through the join. Their
// expired_ticks was fixed at delivery, so a new lifetime only affects later deliveries.
void MailStore::PutTemplate(const Template& t) {
  auto sql = db_.Connect();
  sql.Prepare(
         "INSERT INTO mail_templates (template_id, app_id, trigger_point, type, titles_json, bodies_json,"
         " reward, reward_type, link, meta_data, lifetime_seconds) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)"
         " ON CONFLICT (template_id) DO UPDATE SET app_id = ?2, trigger_point = ?3, type = ?4, titles_json = ?5,"
         " bodies_json = ?6, reward = ?7, reward_type = ?8, link = ?9, meta_data = ?10, lifetime_seconds = ?11")
      .Bind(1, t.id)
      .Bind(2, t.appId)
      .Bind(3, t.triggerPoint)
      .Bind(4, std::int64_t{t.type})
      .Bind(5, t.titlesJson)
      .Bind(6, t.bodiesJson)
      .Bind(7, t.reward)
      .Bind(8, t.rewardType)
      .Bind(9, t.link)
      .Bind(10, t.metaData)
      .Bind(11, t.lifetimeSeconds)
      .Run();
}

bool MailStore::EndTemplate(const std::string& templateId) {
  const std::int64_t now = Ticks::Now();
  auto sql = db_.Connect();
  bool known = false;
  sql.Transaction([&] {
    auto find = sql.Prepare("SELECT 1 FROM mail_templates WHERE template_id = ?1");
    find.Bind(1, templateId);
    known = find.Step();
    if (!known) return;
    // Ending a template twice keeps the first end time.
    sql.Prepare("INSERT INTO mail_template_ends (template_id, ended_ticks) VALUES (?1, ?2) ON CONFLICT DO NOTHING")
        .Bind(1, templateId)
        .Bind(2, now)
        .Run();
    // With now at 1000, an unused mail with expiry 0 or 5000 gets 1000, while one that expired at
    // 400 keeps 400. List wants an expiry greater than now, so these mails drop out right away.
    sql.Prepare(
           "UPDATE user_mails SET expired_ticks = ?2 WHERE template_id = ?1 AND used = 0"
           " AND (expired_ticks = 0 OR expired_ticks > ?2)")
        .Bind(1, templateId)
        .Bind(2, now)
        .Run();
  });
  return known;
}

// An unknown template has no row here either and also gives 0.
std::int64_t MailStore::EndedAt(const std::string& templateId) {
  auto sql = db_.Connect();
  auto st = sql.Prepare("SELECT ended_ticks FROM mail_template_ends WHERE template_id = ?1");
  st.Bind(1, templateId);
  return st.Step() ? st.ColumnInt64(0) : 0;
}

// Creates a user's missing mails for one trigger point; callers run it inside a transaction.
// Templates the user already has a row for are skipped, even if that mail is deleted or expired,
// so it does not come back.
void MailStore::DeliverLocked(DbConnection& sql, const std::string& userId, const std::string& appId, const std::string& triggerPoint,
                              std::int64_t now) {
  auto templates = sql.Prepare(
      "SELECT template_id, lifetime_seconds FROM mail_templates WHERE trigger_point = ?1 AND (app_id = ?2 OR app_id = '')"
      " AND NOT EXISTS (SELECT 1 FROM user_mails u WHERE u.user_id = ?3 AND u.template_id = mail_templates.template_id)"
      " AND NOT EXISTS (SELECT 1 FROM mail_template_ends e WHERE e.template_id = mail_templates.template_id)");
  templates.Bind(1, triggerPoint).Bind(2, appId).Bind(3, userId);
  auto insert = sql.Prepare(
      "INSERT INTO user_mails (mail_id, user_id, template_id, created_ticks, expired_ticks)"
      " VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT DO NOTHING");
  while (templates.Step()) {
    const std::int64_t lifetime = templates.ColumnInt64(1);
    // Lifetime counts from delivery, not from when the template was made: 3600 gives now plus 3600
    // * Ticks::kPerSecond, while 0 or less stores 0, which the queries treat as never expiring.
    insert.Bind(1, Crypto::RandomHex(8))
        .Bind(2, userId)
        .Bind(3, templates.ColumnText(0))
        .Bind(4, now)
        .Bind(5, lifetime > 0 ? now + lifetime * Ticks::kPerSecond : std::int64_t{0});
    insert.Run();
    insert.Reset();
  }
}

// True means a matching template exists, not that a mail was added: a repeated call or an ended
// template still gives true. The empty trigger point is refused here; List and Count deliver those
// templates.
bool MailStore::Activate(const std::string& userId, const std::string& appId, const std::string& triggerPoint) {
  auto sql = db_.Connect();
  auto known = sql.Prepare(
      "SELECT 1 FROM mail_templates WHERE trigger_point = ?1 AND trigger_point <> '' AND (app_id = ?2 OR app_id = '')");
  known.Bind(1, triggerPoint).Bind(2, appId);
  if (!known.Step()) return false;
  sql.Transaction([&] { DeliverLocked(sql, userId, appId, triggerPoint, Ticks::Now()); });
  return true;
}

std::vector<MailStore::Mail> MailStore::List(const std::string& userId, const std::string& appId,
                                             const std::string& lang) {
  const std::int64_t now = Ticks::Now();
  auto sql = db_.Connect();
  sql.Transaction([&] { DeliverLocked(sql, userId, appId, "", now); });
  // Mails delivered in one call share created_ticks, so mail_id settles their order and keeps it
  // stable between calls.
  auto list = sql.Prepare(std::string("SELECT ") + kMailColumns +
                          " FROM user_mails m JOIN mail_templates t ON t.template_id = m.template_id"
                          " WHERE m.user_id = ?1 AND m.deleted = 0 AND (m.expired_ticks = 0 OR m.expired_ticks > ?2)"
                          " ORDER BY m.created_ticks DESC, m.mail_id");
  list.Bind(1, userId).Bind(2, now);
  std::vector<Mail> out;
  while (list.Step()) out.push_back(ReadMail(list, lang));
  return out;
}

// Delivers and filters the same way as List, so mails the user has not listed yet are counted too,
// and so are read and used ones.
std::int64_t MailStore::Count(const std::string& userId, const std::string& appId) {
  const std::int64_t now = Ticks::Now();
  auto sql = db_.Connect();
  sql.Transaction([&] { DeliverLocked(sql, userId, appId, "", now); });
  auto count = sql.Prepare(
      "SELECT COUNT(*) FROM user_mails WHERE user_id = ?1 AND deleted = 0 AND (expired_ticks = 0 OR expired_ticks > ?2)");
  count.Bind(1, userId).Bind(2, now);
  count.Step();
  return count.ColumnInt64(0);
}

// The filter ignores the old read flag, so reading a mail again is Done as well.
MailStore::Outcome MailStore::Read(const std::string& userId, const std::string& mailId) {
  auto sql = db_.Connect();
  auto read = sql.Prepare("UPDATE user_mails SET read = 1 WHERE user_id = ?1 AND mail_id = ?2 AND deleted = 0");
  read.Bind(1, userId).Bind(2, mailId).Run();
  return read.Changes() > 0 ? Done : Unknown;
}

MailStore::Outcome MailStore::Use(const std::string& userId, const std::string& mailId) {
  auto sql = db_.Connect();
  // The update itself checks `used`, so two uses racing (other workers or processes) count once.
  auto use = sql.Prepare(
      "UPDATE user_mails SET used = 1, read = 1 WHERE user_id = ?1 AND mail_id = ?2 AND deleted = 0 AND used = 0");
  use.Bind(1, userId).Bind(2, mailId).Run();
  if (use.Changes() > 0) return Done;
  // Nothing changed, so this tells a mail already used from one that is missing, deleted or
  // another user's.
  auto find = sql.Prepare("SELECT 1 FROM user_mails WHERE user_id = ?1 AND mail_id = ?2 AND deleted = 0");
  find.Bind(1, userId).Bind(2, mailId);
  return find.Step() ? AlreadyDone : Unknown;
}

MailStore::Outcome MailStore::SubmitInput(const std::string& userId, const std::string& mailId,
                                          const std::string& value) {
  auto sql = db_.Connect();
  auto find = sql.Prepare(
      "SELECT m.used, t.type FROM user_mails m JOIN mail_templates t ON t.template_id = m.template_id"
      " WHERE m.user_id = ?1 AND m.mail_id = ?2 AND m.deleted = 0");
  find.Bind(1, userId).Bind(2, mailId);
  if (!find.Step() || find.ColumnInt64(1) != 4) return Unknown;
  if (find.ColumnInt64(0) != 0) return AlreadyDone;
  // Checks used once more, because another submit may have come in since the select. The loser
  // gets AlreadyDone and its value is not stored.
  auto submit = sql.Prepare(
      "UPDATE user_mails SET used = 1, read = 1, input_value = ?3 WHERE user_id = ?1 AND mail_id = ?2 AND used = 0");
  submit.Bind(1, userId).Bind(2, mailId).Bind(3, value).Run();
  return submit.Changes() > 0 ? Done : AlreadyDone;
}

// Only sets a flag: without the row, DeliverLocked would deliver the template again at the next
// List. Ids of other users' mails match nothing.
void MailStore::Delete(const std::string& userId, const std::vector<std::string>& mailIds) {
  auto sql = db_.Connect();
  sql.Transaction([&] {
    auto del = sql.Prepare("UPDATE user_mails SET deleted = 1 WHERE user_id = ?1 AND mail_id = ?2");
    for (const auto& id : mailIds) {
      del.Bind(1, userId).Bind(2, id);
      del.Run();
      del.Reset();
    }
  });
}

// Reads without delivering first and without the expiry filter, oldest first.
std::vector<MailStore::Mail> MailStore::AllOf(const std::string& userId) {
  auto sql = db_.Connect();
  auto list = sql.Prepare(std::string("SELECT ") + kMailColumns +
                          " FROM user_mails m JOIN mail_templates t ON t.template_id = m.template_id"
                          " WHERE m.user_id = ?1 ORDER BY m.created_ticks, m.mail_id");
  list.Bind(1, userId);
  std::vector<Mail> out;
  while (list.Step()) out.push_back(ReadMail(list, "en"));
  return out;
}

}  // namespace orq_server
