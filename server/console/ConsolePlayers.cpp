/*
 * Looks up users by user id or device id and gathers what is held about each into one JSON object.
 * One query fetches the base rows, then three queries per user add properties, scores and mails
 * over the same connection. Once the database scope has closed, the in-memory request log is
 * scanned for lines naming the device or the user. Each stage writes into the objects built by the
 * first, so the base rows must be complete before the rest runs.
 */
#include "server/console/ConsolePlayers.h"

#include <algorithm>
#include <functional>

#include "server/db/Db.h"
#include "server/net/RequestLog.h"

namespace orq_server {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxUsers = 20;
constexpr std::size_t kMaxRequests = 100;

// Parsing runs with exceptions off, so text that is not valid JSON comes back as a plain JSON
// string instead of failing the whole lookup. For example, 12 becomes a number, while abc becomes
// "abc".
json ParsedOrText(const std::string& text) {
  json j = json::parse(text, nullptr, false);
  return j.is_discarded() ? json(text) : j;
}

}  // namespace

json ConsolePlayers::Find(const std::string& query) const {
  json users = json::array();
  // An empty query yields an empty array without touching the database.
  if (query.empty()) return users;
  {
    auto sql = db_.Connect();
    auto st = sql.Prepare(
        "SELECT u.user_id, u.app_id, u.device_id, u.version, u.os, u.sdk_version, u.created_ticks,"
        " u.last_login_ticks, d.last_ticks, c.code FROM users u"
        " LEFT JOIN console_devices d ON d.app_id = u.app_id AND d.device_id = u.device_id"
        " LEFT JOIN invite_codes c ON c.user_id = u.user_id"
        " WHERE u.user_id = ?1 OR u.device_id = ?1 ORDER BY u.last_login_ticks DESC LIMIT ?2");
    // Parameter ?1 stands in both halves of the OR, so binding it once covers user id and device
    // id. With more than 20 matches, the most recent logins are kept.
    st.Bind(1, query).Bind(2, static_cast<std::int64_t>(kMaxUsers));
    while (st.Step()) {
      users.push_back({{"userId", st.ColumnText(0)},
                       {"appId", st.ColumnText(1)},
                       {"deviceId", st.ColumnText(2)},
                       {"version", st.ColumnText(3)},
                       {"os", st.ColumnInt64(4)},
                       {"sdkVersion", st.ColumnText(5)},
                       {"createdTicks", st.ColumnInt64(6)},
                       {"lastLoginTicks", st.ColumnInt64(7)},
                       {"lastSeenTicks", st.ColumnIsNull(8) ? json(nullptr) : json(st.ColumnInt64(8))},
                       {"inviteCode", st.ColumnIsNull(9) ? json(nullptr) : json(st.ColumnText(9))}});
    }
    // Runs only after the first statement has been stepped to its end, so users no longer grows
    // while references into it are held.
    for (auto& u : users) {
      const std::string userId = u["userId"];
      json properties = json::object();
      auto props = sql.Prepare("SELECT name, value_json FROM user_properties WHERE user_id = ?1 ORDER BY name");
      props.Bind(1, userId);
      while (props.Step()) properties[props.ColumnText(0)] = ParsedOrText(props.ColumnText(1));
      u["properties"] = std::move(properties);

      json scores = json::array();
      auto sc = sql.Prepare(
          "SELECT kind, competition_id, score, ticks FROM competition_scores WHERE user_id = ?1"
          " ORDER BY ticks DESC");
      sc.Bind(1, userId);
      while (sc.Step()) {
        scores.push_back({{"kind", sc.ColumnInt64(0)}, {"competitionId", sc.ColumnText(1)},
                          {"score", sc.ColumnInt64(2)}, {"ticks", sc.ColumnInt64(3)}});
      }
      u["scores"] = std::move(scores);

      json mails = json::array();
      // The LEFT JOIN keeps a mail in the list even when its template row is gone.
      auto m = sql.Prepare(
          "SELECT m.mail_id, m.template_id, t.type, t.titles_json, t.reward, m.created_ticks, m.read, m.used,"
          " m.deleted, m.input_value FROM user_mails m LEFT JOIN mail_templates t ON t.template_id = m.template_id"
          " WHERE m.user_id = ?1 ORDER BY m.created_ticks DESC");
      m.Bind(1, userId);
      while (m.Step()) {
        mails.push_back({{"mailId", m.ColumnText(0)}, {"templateId", m.ColumnText(1)}, {"type", m.ColumnInt64(2)},
                         {"title", ParsedOrText(m.ColumnText(3))}, {"reward", m.ColumnText(4)},
                         {"createdTicks", m.ColumnInt64(5)}, {"read", m.ColumnInt64(6) != 0},
                         {"used", m.ColumnInt64(7) != 0}, {"deleted", m.ColumnInt64(8) != 0},
                         {"input", m.ColumnText(9)}});
      }
      u["mails"] = std::move(mails);
    }
  }

  // Log lines do not carry the (redacted) token, so a request is the device's
  // when its line names the device or the user: logins and most bodies do.
  // A quick scan for the bare ids first; then the id must stand as a whole
  // JSON string, in the line ("id") or inside its body text (\"id\").
  const auto lines = requestLog_.Lines();
  for (auto& u : users) {
    // The searchers built below hold iterators into these strings, so the array must outlive ids.
    const std::string bare[] = {u["deviceId"].get<std::string>(), u["userId"].get<std::string>()};
    struct Id {
      std::boyer_moore_horspool_searcher<std::string::const_iterator> search;
      std::string quoted, escaped;
    };
    std::vector<Id> ids;
    // For the id u1 this prepares the bare u1 and two quoted forms. The quotes stop u1 from
    // matching inside u12.
    for (const std::string& b : bare) ids.push_back({{b.begin(), b.end()}, "\"" + b + "\"", "\\\"" + b + "\\\""});
    json requests = json::array();
    // Walks from the back so that the newest lines come first, and stops at 100 hits so that older
    // lines are not searched.
    for (auto it = lines.rbegin(); it != lines.rend() && requests.size() < kMaxRequests; ++it) {
      bool names = false;
      for (const auto& id : ids) {
        if (std::search(it->begin(), it->end(), id.search) != it->end() &&
            (it->find(id.quoted) != std::string::npos || it->find(id.escaped) != std::string::npos)) {
          names = true;
        }
      }
      // Added once per line, even when both the device id and the user id match.
      if (names) requests.push_back(ParsedOrText(*it));
    }
    u["requests"] = std::move(requests);
  }
  return users;
}

}  // namespace orq_server
