/*
 * Lets console operators list, save and end live content, upload media and set fault rules.
 * Register binds the routes; their handlers parse the body, call List, Save, End or PutMedia, then
 * write an audit entry and reply. Listing reads the tables directly with SQL, while changes go
 * through the stores or SeedLoader. Bad input is reported as std::invalid_argument, and since the
 * audit call follows the change, a change that throws leaves no entry from these handlers.
 */
#include "server/console/ConsoleLiveOps.h"

#include <httplib.h>

#include <openssl/evp.h>

#include <map>
#include <stdexcept>

#include "server/stores/CompetitionStore.h"
#include "server/stores/AdsStore.h"
#include "server/console/ConsoleRoutes.h"
#include "server/Crypto.h"
#include "server/db/Db.h"
#include "server/net/FaultInjector.h"
#include "server/stores/MailStore.h"
#include "server/Ticks.h"

namespace orq_server {
namespace {

using nlohmann::json;

// The limit applies to the decoded bytes; the base64 text is about a third longer.
constexpr std::size_t kMaxMediaBytes = 4 * 1024 * 1024;

// The one table linking section names to competition kinds, used by List, Save and End. It is a
// local static, so it is built once, on first use.
const std::map<std::string, int>& CompetitionSections() {
  static const std::map<std::string, int> kSections = {
      {"seasons", Competition::Season}, {"timelineEvents", Competition::Timeline}, {"progressEvents", Competition::Progress}};
  return kSections;
}

json Body(const httplib::Request& req) {
  // Exceptions are switched off, so malformed text gives a discarded value. That is not an object
  // either, so both cases end in the same error.
  json body = json::parse(req.body, nullptr, false);
  if (!body.is_object()) throw std::invalid_argument("expected a JSON object");
  return body;
}

std::string Base64Decode(const std::string& text) {
  if (text.size() % 4 != 0) throw std::invalid_argument("base64: bad length");
  // Every 4 characters decode to 3 bytes, so the buffer has exactly the room the decoder fills
  // before padding is taken off.
  std::string out(text.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) throw std::invalid_argument("base64: not base64");
  std::size_t size = static_cast<std::size_t>(n);
  // EVP_DecodeBlock counts the padding as zero bytes.
  if (!text.empty() && text.back() == '=') --size;
  // "TQ==" decodes to 3 bytes and loses one for each '=', leaving the single byte "M". "TWE="
  // loses one and leaves "Ma".
  if (text.size() > 1 && text[text.size() - 2] == '=') --size;
  out.resize(size);
  return out;
}

// Columns may hold JSON or plain text. {"en":"Hi"} comes back as an object, while Hello is not
// valid JSON and comes back as a string.
json ParsedOrText(const std::string& text) {
  json j = json::parse(text, nullptr, false);
  return j.is_discarded() ? json(text) : j;
}

}  // namespace

json ConsoleLiveOps::List() const {
  json out = {{"mails", json::array()}, {"campaigns", json::array()}, {"media", json::array()}};
  // Each section starts as an empty array, so it is present in the reply even when its table has
  // no rows.
  for (const auto& [section, kind] : CompetitionSections()) out[section] = json::array();
  auto sql = db_.Connect();
  {
    // The subqueries count per template, so a template nobody received still gets a row with
    // zeros. COALESCE gives an endedTime of 0 to templates that have not been ended.
    auto st = sql.Prepare(
        "SELECT t.template_id, t.app_id, t.trigger_point, t.type, t.titles_json, t.bodies_json, t.reward,"
        " t.reward_type, t.link, t.meta_data, t.lifetime_seconds,"
        " (SELECT COUNT(*) FROM user_mails m WHERE m.template_id = t.template_id),"
        " (SELECT COUNT(*) FROM user_mails m WHERE m.template_id = t.template_id AND m.used <> 0),"
        " COALESCE((SELECT e.ended_ticks FROM mail_template_ends e WHERE e.template_id = t.template_id), 0)"
        " FROM mail_templates t ORDER BY t.template_id");
    while (st.Step()) {
      out["mails"].push_back({{"id", st.ColumnText(0)}, {"appId", st.ColumnText(1)},
                              {"triggerPoint", st.ColumnText(2)}, {"type", st.ColumnInt64(3)},
                              {"title", ParsedOrText(st.ColumnText(4))}, {"body", ParsedOrText(st.ColumnText(5))},
                              {"reward", st.ColumnText(6)}, {"rewardType", st.ColumnText(7)},
                              {"link", st.ColumnText(8)}, {"metaData", st.ColumnText(9)},
                              {"lifetimeSeconds", st.ColumnInt64(10)}, {"delivered", st.ColumnInt64(11)},
                              {"claimed", st.ColumnInt64(12)}, {"endedTime", st.ColumnInt64(13)}});
    }
  }
  {
    std::map<int, std::string> sectionOf;
    // Reverses the section table to file each row by its kind. The kinds in the query's IN list
    // must all be in this map, because an unknown one would look up an empty section name.
    for (const auto& [section, kind] : CompetitionSections()) sectionOf[kind] = section;
    auto st = sql.Prepare(
        "SELECT id, kind, app_id, score_type, trigger_point, event_type, end_ticks, end_claim_ticks, milestones,"
        " rewards_json, min_rating, max_rating,"
        " (SELECT COUNT(*) FROM competition_scores s WHERE s.kind = c.kind AND s.competition_id = c.id)"
        " FROM competitions c WHERE kind IN (0, 1, 2) ORDER BY end_ticks DESC, id");
    while (st.Step()) {
      out[sectionOf[static_cast<int>(st.ColumnInt64(1))]].push_back(
          {{"id", st.ColumnText(0)}, {"appId", st.ColumnText(2)}, {"scoreType", st.ColumnText(3)},
           {"triggerPoint", st.ColumnText(4)}, {"eventType", st.ColumnInt64(5)}, {"endTime", st.ColumnInt64(6)},
           {"endClaimTime", st.ColumnInt64(7)}, {"milestones", st.ColumnText(8)},
           {"rewards", ParsedOrText(st.ColumnText(9))}, {"minRating", st.ColumnDouble(10)},
           {"maxRating", st.ColumnDouble(11)}, {"players", st.ColumnInt64(12)}});
    }
  }
  {
    auto st = sql.Prepare("SELECT id, pkn_id, priority, active FROM ad_campaigns ORDER BY priority DESC, id");
    while (st.Step()) {
      out["campaigns"].push_back({{"id", st.ColumnText(0)}, {"pknId", st.ColumnText(1)},
                                  {"priority", st.ColumnInt64(2)}, {"active", st.ColumnInt64(3) != 0},
                                  {"ads", json::array()}});
    }
    // Ads are attached in a second pass, after all campaigns are in the output. An ad whose
    // campaign id matches none of them is not listed.
    auto ads = sql.Prepare("SELECT campaign_id, type, url, name, install_link FROM ad_items ORDER BY campaign_id, id");
    while (ads.Step()) {
      for (auto& c : out["campaigns"]) {
        if (c["id"] == ads.ColumnText(0)) {
          c["ads"].push_back({{"type", ads.ColumnInt64(1)}, {"url", ads.ColumnText(2)}, {"name", ads.ColumnText(3)},
                              {"installLink", ads.ColumnText(4)}});
        }
      }
    }
  }
  {
    // Only the size is selected, so the media contents stay out of the reply.
    auto st = sql.Prepare("SELECT name, content_type, LENGTH(bytes) FROM ad_media ORDER BY name");
    while (st.Step()) {
      out["media"].push_back({{"name", st.ColumnText(0)}, {"contentType", st.ColumnText(1)}, {"bytes", st.ColumnInt64(2)}});
    }
  }
  return out;
}

// Takes the item by value because it adds an id and drops fields before storing. Returns the id
// used, which the caller needs when it was generated here.
std::string ConsoleLiveOps::Save(const std::string& section, json item) {
  const bool competition = CompetitionSections().count(section) > 0;
  if (!competition && section != "mails" && section != "campaigns") {
    throw std::invalid_argument("section must be mails, seasons, timelineEvents, progressEvents or campaigns");
  }
  if (!item.is_object()) throw std::invalid_argument("item must be a JSON object");
  // Only a missing or empty id is replaced. A number or null falls through to the next check and
  // is refused.
  if (!item.contains("id") || (item["id"].is_string() && item["id"].get<std::string>().empty())) {
    item["id"] = "console-" + Crypto::RandomHex(6);
  }
  if (!item["id"].is_string()) throw std::invalid_argument("id must be text");
  // Scores belong to players, not to the console.
  item.erase("scores");
  if (section == "mails") {
    // A mail without a type is checked as type 1.
    const int type = item.value("type", 1);
    if (type < 1 || type > 4) throw std::invalid_argument("mail type must be 1 (normal) to 4 (input)");
  }
  try {
    // Wraps the item as a one-element section, such as {"mails":[{...}]}, so that a single save
    // can go through the seed loader. Its failures are rethrown as the type used by the checks
    // above.
    SeedLoader::Apply(json{{section, json::array({item})}}, "", stores_);
  } catch (const std::exception& e) {
    throw std::invalid_argument(e.what());
  }
  return item["id"].get<std::string>();
}

void ConsoleLiveOps::End(const std::string& section, const std::string& id) {
  if (section == "mails") {
    if (!stores_.mails.EndTemplate(id)) throw std::invalid_argument("no mails item " + id);
    return;
  }
  // Campaigns pass Save but are not in this table, so trying to end one is an error.
  const auto it = CompetitionSections().find(section);
  if (it == CompetitionSections().end()) throw std::invalid_argument("only mails, seasons and events end");
  auto c = stores_.competitions.Find(it->second, id);
  if (!c) throw std::invalid_argument("no " + section + " item " + id);
  const std::int64_t now = Ticks::Now();
  // An item that is already over keeps its earlier end: with now at 200, an end of 500 becomes 200
  // and an end of 100 stays. The claim deadline is not touched.
  c->endTicks = std::min(c->endTicks, now);
  stores_.competitions.Put(*c);
}

void ConsoleLiveOps::PutMedia(const std::string& name, const std::string& contentType, const std::string& base64) {
  if (name.empty() || name.size() > 200 || name.find('/') != std::string::npos) {
    throw std::invalid_argument("media name: 1 to 200 characters, no '/'");
  }
  const std::string bytes = Base64Decode(base64);
  // The size can only be checked after decoding, and nothing has been stored by then.
  if (bytes.size() > kMaxMediaBytes) throw std::invalid_argument("media larger than 4 MiB");
  stores_.ads.PutMedia(name, contentType.empty() ? "application/octet-stream" : contentType, bytes);
}

void ConsoleLiveOps::Register(ConsoleRoutes& console) {
  console.Read("liveops", [this](ConsoleRoutes::Call& call) { ConsoleRoutes::ReplyJson(call.res, List().dump()); });
  console.Change("liveops/save", [this](ConsoleRoutes::Call& call) {
    const json body = Body(call.req);
    const std::string section = body.value("section", "");
    const std::string id = Save(section, body.value("item", json()));
    // Save worked on its own copy, so a generated id has to be added to the audit detail here.
    // Reading "item" from the const body needs the key to exist, which holds because Save throws
    // when it is missing.
    json detail = body["item"];
    detail["id"] = id;
    call.audit(section + ".save", detail.dump());
    ConsoleRoutes::ReplyJson(call.res, json{{"id", id}}.dump());
  });
  console.Change("liveops/end", [this](ConsoleRoutes::Call& call) {
    const json body = Body(call.req);
    const std::string section = body.value("section", "");
    const std::string id = body.value("id", "");
    End(section, id);
    call.audit(section + ".end", json{{"id", id}}.dump());
    ConsoleRoutes::ReplyJson(call.res, json{{"id", id}}.dump());
  });
  console.Change("liveops/media", [this](ConsoleRoutes::Call& call) {
    const json body = Body(call.req);
    const std::string name = body.value("name", "");
    PutMedia(name, body.value("contentType", ""), body.value("base64", ""));
    // The audit entry records the name and type but leaves out the uploaded content.
    call.audit("media.save", json{{"name", name}, {"contentType", body.value("contentType", "")}}.dump());
    ConsoleRoutes::ReplyJson(call.res, json{{"name", name}}.dump());
  });
  console.Read("faults", [this](ConsoleRoutes::Call& call) {
    if (!faultsAllowed_) return ConsoleRoutes::ReplyJson(call.res, R"({"error":"not a development server"})", 403);
    ConsoleRoutes::ReplyJson(call.res, faults_.ToJsonText());
  });
  console.Change("faults", [this](ConsoleRoutes::Call& call) {
    // The test comes before the body is read, so a refused call changes no rules and writes no
    // audit entry.
    if (!faultsAllowed_) return ConsoleRoutes::ReplyJson(call.res, R"({"error":"not a development server"})", 403);
    faults_.SetFromJson(call.req.body);  // std::invalid_argument: a 400
    call.audit("faults.set", call.req.body);
    // Replies with the rules as the injector now holds them, not with an echo of the request.
    ConsoleRoutes::ReplyJson(call.res, faults_.ToJsonText());
  });
}

}  // namespace orq_server
