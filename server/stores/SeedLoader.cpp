/*
 * Fills the stores from one JSON object, section by section in a fixed order, through each store's
 * own put and set methods. Apply reads the clock once, so all relative times in one load count
 * from the same moment. Optional fields get defaults through value(), while at() makes a missing
 * required field throw. Entries are written as they are read, so those ahead of a bad one have
 * already reached their store when the error comes out.
 */
#include "server/stores/SeedLoader.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <limits>
#include <fstream>
#include <sstream>

#include "server/stores/AdsStore.h"
#include "server/stores/AppUpdateStore.h"
#include "server/stores/CompetitionStore.h"
#include "server/routes/LeaderboardRoutes.h"
#include "server/stores/MailStore.h"
#include "server/stores/SendyStore.h"
#include "server/Ticks.h"
#include "server/stores/UserProfileStore.h"

namespace orq_server {
namespace {

using Json = nlohmann::json;

// Keeps the value as JSON text: the string Hi comes back with its quotes and {"en":"Hi"} stays an
// object, so a reader can tell plain text from translations. Missing or null becomes a JSON empty
// string.
std::string TextOrJson(const Json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return "\"\"";
  return it->dump();
}

// The relative key wins when both are present: 60 gives now plus 60 * Ticks::kPerSecond. The
// absolute one is taken as ticks unchanged, and with neither the result is 0.
std::int64_t TimeOf(const Json& j, const char* relativeKey, const char* absoluteKey, std::int64_t now) {
  if (j.contains(relativeKey)) return now + j.at(relativeKey).get<std::int64_t>() * Ticks::kPerSecond;
  return j.value(absoluteKey, std::int64_t{0});
}

std::string ReadBinary(const std::filesystem::path& path) {
  // Binary mode keeps the bytes unchanged on platforms that translate line ends.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read media file " + path.string());
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void Competitions(const Json& list, int kind, std::int64_t now, CompetitionStore& store) {
  for (const auto& e : list) {
    Competition c;
    c.id = e.at("id").get<std::string>();
    c.kind = kind;
    c.appId = e.value("appId", "");
    c.scoreType = e.value("scoreType", "");
    c.triggerPoint = e.value("triggerPoint", "");
    c.eventType = e.value("eventType", 0);
    c.endTicks = TimeOf(e, "endInSeconds", "endTime", now);
    c.endClaimTicks = TimeOf(e, "endClaimInSeconds", "endClaimTime", now);
    c.milestones = e.value("milestones", "");
    // Stored as JSON text; an entry without rewards gets "[]".
    c.rewardsJson = e.value("rewards", Json::array()).dump();
    c.minRating = e.value("minRating", 0.0);
    c.maxRating = e.value("maxRating", 1e300);
    store.Put(c);
    // A named copy, because begin and end must belong to the same living object and value()
    // returns a new one on each call.
    const Json scores = e.value("scores", Json::object());
    for (auto it = scores.begin(); it != scores.end(); ++it) store.PutScore(kind, c.id, it.key(), it->get<std::int64_t>());
  }
}

}  // namespace

void SeedLoader::Apply(const Json& seed, const std::string& baseDir, Stores s) {
  if (!seed.is_object()) throw std::runtime_error("seed data must be a JSON object");
  const std::int64_t now = Ticks::Now();
  // Declared outside the try so that the handler can still name the section being read.
  std::string section;
  try {
    section = "updates";
    for (const auto& u : seed.value(section, Json::array())) {
      s.updates.Put(u.at("appId").get<std::string>(), u.value("os", 1), u.at("version").get<std::string>(),
                    u.value("forceUpdate", 0), TextOrJson(u, "message"), u.value("link", ""));
    }
    section = "players";
    for (const auto& p : seed.value(section, Json::array())) {
      UserProfileStore::Properties props;
      // Each value is passed on as JSON text, so the name Ann arrives with its quotes. Absent keys
      // are left out rather than sent empty.
      for (const char* key : {"name", "avatar", "countryCode", "country"})
        if (p.contains(key)) props.emplace_back(key, p.at(key).dump());
      s.profiles.SetProperties(p.at("userId").get<std::string>(), props);
    }
    section = "seasons";
    Competitions(seed.value(section, Json::array()), Competition::Season, now, s.competitions);
    section = "timelineEvents";
    Competitions(seed.value(section, Json::array()), Competition::Timeline, now, s.competitions);
    section = "progressEvents";
    Competitions(seed.value(section, Json::array()), Competition::Progress, now, s.competitions);
    section = "leaderboard";
    if (seed.contains(section)) {
      const auto& board = seed.at(section);
      Competition c;
      c.kind = Competition::Permanent;
      c.appId = board.at("appId").get<std::string>();
      // The id is derived from the app by the routes' own function, so the seed data does not
      // supply one.
      c.id = LeaderboardRoutes::BoardId(c.appId);
      // The largest tick value, so the board's end is never reached.
      c.endTicks = std::numeric_limits<std::int64_t>::max();
      s.competitions.Put(c);
      const Json scores = board.value("scores", Json::object());
      for (auto it = scores.begin(); it != scores.end(); ++it)
        s.competitions.PutScore(Competition::Permanent, c.id, it.key(), it->get<std::int64_t>());
    }
    section = "mails";
    for (const auto& m : seed.value(section, Json::array())) {
      MailStore::Template t;
      t.id = m.at("id").get<std::string>();
      t.appId = m.value("appId", "");
      t.triggerPoint = m.value("triggerPoint", "");
      t.type = m.value("type", 1);
      t.titlesJson = TextOrJson(m, "title");
      t.bodiesJson = TextOrJson(m, "body");
      t.reward = m.value("reward", "");
      t.rewardType = m.value("rewardType", "");
      t.link = m.value("link", "");
      t.metaData = m.value("metaData", "");
      t.lifetimeSeconds = m.value("lifetimeSeconds", std::int64_t{0});
      s.mails.PutTemplate(t);
    }
    section = "media";
    for (const auto& m : seed.value(section, Json::array())) {
      // "file" wins over "text"; an entry with neither is stored with empty content.
      std::string bytes = m.contains("file")
                              ? ReadBinary(std::filesystem::path(baseDir) / m.at("file").get<std::string>())
                              : m.value("text", "");
      s.ads.PutMedia(m.at("name").get<std::string>(), m.value("contentType", "application/octet-stream"), bytes);
    }
    section = "campaigns";
    for (const auto& c : seed.value(section, Json::array())) {
      AdsStore::Campaign campaign;
      campaign.id = c.at("id").get<std::string>();
      campaign.pknId = c.value("pknId", "");
      campaign.priority = c.value("priority", 0);
      campaign.active = c.value("active", true);
      // An ad without type, url or name throws here, before its campaign is stored.
      for (const auto& a : c.value("ads", Json::array()))
        campaign.ads.push_back({a.at("type").get<int>(), a.at("url").get<std::string>(), a.at("name").get<std::string>(),
                                a.value("installLink", "")});
      s.ads.PutCampaign(campaign);
    }
    section = "adSources";
    for (const auto& a : seed.value(section, Json::array())) s.ads.SetSource(a.at("type").get<int>(), a.at("source").get<int>());
    // SetStatus is used rather than Subscribe because an entry may carry any status code; without
    // one it counts as subscribed (1).
    section = "newsletter";
    for (const auto& n : seed.value(section, Json::array()))
      s.sendy.SetStatus(n.value("appId", ""), n.at("email").get<std::string>(), n.value("status", 1));
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error("seed section \"" + section + "\": " + e.what());
  }
}

}  // namespace orq_server
