/*
 * Keeps one update row per app and OS and decides whether a caller's version is behind it. Put
 * overwrites the row. Find reads it, lets CompareVersions decide, and only then parses the message
 * JSON to pick one text. That JSON is stored unchecked, so its shape matters first in Find.
 */
#include "server/stores/AppUpdateStore.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <vector>

#include "server/db/Db.h"

namespace orq_server {
namespace {

// Empty parts are kept: "1..2" gives "1", "" and "2", and an empty string gives one empty part.
std::vector<std::string> SplitDots(const std::string& v) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const auto dot = v.find('.', start);
    parts.push_back(v.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

// The limit of 18 digits keeps std::stoll in CompareVersions from overflowing; a longer part is
// compared as text.
bool IsNumber(const std::string& s) {
  if (s.empty() || s.size() > 18) return false;
  for (unsigned char c : s)
    if (!std::isdigit(c)) return false;
  return true;
}

}  // namespace

AppUpdateStore::AppUpdateStore(Db& db) : db_(db) {
  db_.CreateSchema({
      "CREATE TABLE IF NOT EXISTS app_updates ("
      " app_id TEXT NOT NULL, os BIGINT NOT NULL, version TEXT NOT NULL, force_update BIGINT NOT NULL,"
      " messages_json TEXT NOT NULL, link TEXT NOT NULL, PRIMARY KEY (app_id, os))"});
}

int AppUpdateStore::CompareVersions(const std::string& a, const std::string& b) {
  const auto pa = SplitDots(a), pb = SplitDots(b);
  // The shorter version is padded with "0" parts, so "1.2" equals "1.2.0", while "1.10" beats
  // "1.9" because 10 > 9.
  for (std::size_t i = 0; i < std::max(pa.size(), pb.size()); ++i) {
    const std::string x = i < pa.size() ? pa[i] : "0";
    const std::string y = i < pb.size() ? pb[i] : "0";
    if (IsNumber(x) && IsNumber(y)) {
      const long long nx = std::stoll(x), ny = std::stoll(y);
      if (nx != ny) return nx < ny ? -1 : 1;
    } else if (x != y) {
      return x < y ? -1 : 1;
    }
  }
  return 0;
}

void AppUpdateStore::Put(const std::string& appId, int os, const std::string& version, int forceUpdate,
                         const std::string& messagesJson, const std::string& link) {
  auto sql = db_.Connect();
  sql.Prepare(
         "INSERT INTO app_updates (app_id, os, version, force_update, messages_json, link)"
         " VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (app_id, os) DO UPDATE SET"
         " version = ?3, force_update = ?4, messages_json = ?5, link = ?6")
      .Bind(1, appId)
      .Bind(2, std::int64_t{os})
      .Bind(3, version)
      .Bind(4, std::int64_t{forceUpdate})
      .Bind(5, messagesJson)
      .Bind(6, link)
      .Run();
}

std::optional<AppUpdateStore::Update> AppUpdateStore::Find(const std::string& appId, int os,
                                                           const std::string& version, const std::string& lang) {
  Update u;
  std::string messages;
  {
    // The scope closes the statement and connection before the JSON work, which needs only the
    // copied strings.
    auto sql = db_.Connect();
    auto find = sql.Prepare(
        "SELECT version, force_update, messages_json, link FROM app_updates WHERE app_id = ?1 AND os = ?2");
    find.Bind(1, appId).Bind(2, std::int64_t{os});
    if (!find.Step()) return std::nullopt;
    u.version = find.ColumnText(0);
    u.forceUpdate = static_cast<int>(find.ColumnInt64(1));
    messages = find.ColumnText(2);
    u.link = find.ColumnText(3);
  }
  if (CompareVersions(u.version, version) <= 0) return std::nullopt;
  // With exceptions off, bad JSON becomes a discarded value, neither string nor object, and the
  // update is returned with an empty message.
  const auto m = nlohmann::json::parse(messages, nullptr, false);
  if (m.is_string()) {
    u.message = m.get<std::string>();
  } else if (m.is_object()) {
    // An entry that is not a string is passed over: {"vi": 5, "en": "Hi"} asked for "vi" gives
    // "Hi".
    for (const char* key : {lang.c_str(), "en"}) {
      if (auto it = m.find(key); it != m.end() && it->is_string()) {
        u.message = it->get<std::string>();
        return u;
      }
    }
    // Keys are iterated in sorted order, so the last resort is stable: of "vi" and "fr", "fr" is
    // used.
    for (const auto& [key, value] : m.items()) {
      if (value.is_string()) {
        u.message = value.get<std::string>();
        break;
      }
    }
  }
  return u;
}

}  // namespace orq_server
