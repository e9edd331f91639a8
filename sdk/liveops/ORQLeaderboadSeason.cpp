/*
 * Talks to the leaderboard season endpoints and turns their replies into records for the game. The
 * event lists go through two stages: a parser reads the JSON array into raw records and tolerates
 * odd entries, then From builds the typed records, where a bad reward range throws. Leaderboard
 * lists reuse the reply handler of ORQLeaderboard, while score posts and claims succeed only on
 * the exact reply "1". No state is kept here between calls.
 */
#include "sdk/liveops/ORQLeaderboadSeason.h"

#include <nlohmann/json.hpp>

#include "sdk/core/DomainHelper.h"
#include "platform/system/Json.h"
#include "sdk/liveops/LiveOpsRequest.h"
#include "sdk/liveops/ORQLeaderboard.h"
#include "sdk/liveops/PackedText.h"

namespace orq {

namespace {

using Json = plat::json::Value;

// The parsers loop over the result as a list of entries, so an object or a number is refused here
// rather than read as one.
Json ParseArray(const std::string& text) {
  Json j = Json::parse(text);
  if (!j.is_array()) throw std::runtime_error("JSON value is not an array");
  return j;
}

// A missing key or a value that is not an array gives an empty list. An entry that is not a string
// becomes an empty text instead of being dropped, so ["a", 5, "b"] gives "a", "" and "b", and
// positions stay aligned.
std::vector<std::string> Texts(const Json& j, const char* key) {
  std::vector<std::string> out;
  if (auto it = j.find(key); it != j.end() && it->is_array())
    for (const auto& e : *it) out.push_back(e.is_string() ? e.get<std::string>() : std::string());
  return out;
}

}  // namespace

ORQLeaderboadSeason::RewardTopData ORQLeaderboadSeason::RewardTopData::From(const RewardTopRawData& raw) {
  RewardTopData d;
  // Throws when the range has no "|", and that includes the empty text left by a reward entry that
  // was not an object.
  PackedText::Range(raw.topRange, d.fromTop, d.toTop);
  d.reward = raw.reward;
  return d;
}

ORQLeaderboadSeason::EventData ORQLeaderboadSeason::EventData::From(const EventRawData& raw) {
  // The values are matched to the fields by position and must follow the order in the header; id
  // and scoreType are both strings, so swapping them would still compile.
  EventData d{raw.id, raw.scoreType, raw.eventType, raw.endTime, raw.endClaimTime, {}};
  for (const auto& r : raw.rewards) d.rewards.push_back(RewardTopData::From(r));
  return d;
}

ORQLeaderboadSeason::EventFinishedData ORQLeaderboadSeason::EventFinishedData::From(const EventFinishedRawData& raw) {
  EventFinishedData d{raw.id, raw.rank, raw.reward, {}};
  for (const auto& p : raw.topPlayerRawDatas) d.topPlayerDatas.push_back(LeaderboardItem::FromPacked(p));
  return d;
}

// The keys come out in insertion order, so event "s1" with score 20 becomes
// {"eventId":"s1","score":20}. The replace handler substitutes invalid UTF-8 in the id, where the
// default handler would throw.
std::string ORQLeaderboadSeason::LeaderboardSeasonUpdateScoreRequest::ToEngineJson() const {
  nlohmann::ordered_json j;
  j["eventId"] = eventId;
  j["score"] = score;
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::vector<ORQLeaderboadSeason::EventRawData> ORQLeaderboadSeason::ParseEvents(const std::string& text) {
  std::vector<EventRawData> out;
  for (const auto& e : ParseArray(text)) {
    // An entry that is not an object still yields a record with default fields, so the result has
    // as many events as the array has entries.
    EventRawData d;
    if (e.is_object()) {
      plat::json::ReadLenient(e, "id", d.id);
      plat::json::ReadLenient(e, "scoreType", d.scoreType);
      plat::json::ReadLenient(e, "eventType", d.eventType);
      plat::json::ReadLenient(e, "endTime", d.endTime);
      plat::json::ReadLenient(e, "endClaimTime", d.endClaimTime);
      if (auto it = e.find("rewards"); it != e.end() && it->is_array()) {
        for (const auto& r : *it) {
          RewardTopRawData raw;
          if (r.is_object()) {
            plat::json::ReadLenient(r, "topRange", raw.topRange);
            plat::json::ReadLenient(r, "reward", raw.reward);
          }
          d.rewards.push_back(raw);
        }
      }
    }
    out.push_back(std::move(d));
  }
  return out;
}

std::vector<ORQLeaderboadSeason::EventFinishedRawData> ORQLeaderboadSeason::ParseFinished(const std::string& text) {
  std::vector<EventFinishedRawData> out;
  for (const auto& e : ParseArray(text)) {
    EventFinishedRawData d;
    if (e.is_object()) {
      plat::json::ReadLenient(e, "id", d.id);
      plat::json::ReadLenient(e, "rank", d.rank);
      plat::json::ReadLenient(e, "reward", d.reward);
      d.topPlayerRawDatas = Texts(e, "topPlayerRawDatas");
    }
    out.push_back(std::move(d));
  }
  return out;
}

void ORQLeaderboadSeason::GetActiveEventsData(std::function<void(const std::vector<EventData>&)> onComplete,
                                              ErrorCallback errorCallback) {
  LiveOpsRequest::Send(
      "GET", DomainHelper::domainGame, "/api/leaderboardseason/events", std::nullopt,
      [onComplete](std::optional<std::string> text) {
        std::vector<EventData> events;
        // A missing body is read as empty text, which is not valid JSON, so it throws instead of
        // passing for "no events"; an empty list needs the reply [].
        for (const auto& raw : ParseEvents(text.value_or(""))) events.push_back(EventData::From(raw));
        if (onComplete) onComplete(events);
      },
      std::move(errorCallback));
}

void ORQLeaderboadSeason::GetFinishEvents(std::function<void(const std::vector<EventFinishedData>&)> onComplete,
                                          ErrorCallback errorCallback) {
  LiveOpsRequest::Send(
      "GET", DomainHelper::domainGame, "/api/leaderboardseason/finishes", std::nullopt,
      [onComplete](std::optional<std::string> text) {
        std::vector<EventFinishedData> events;
        // The whole list is converted before onComplete runs, so the caller does not see a partial
        // list if a conversion throws.
        for (const auto& raw : ParseFinished(text.value_or(""))) events.push_back(EventFinishedData::From(raw));
        if (onComplete) onComplete(events);
      },
      std::move(errorCallback));
}

void ORQLeaderboadSeason::GetLeaderBoard(const std::string& eventId,
                                         std::function<void(const LeaderboardInfo&)> onComplete,
                                         ErrorCallback errorCallback) {
  // ListHandler belongs to ORQLeaderboard, so a change to how it reads replies affects the season
  // lists as well as the permanent ones.
  LiveOpsRequest::Send("GET", DomainHelper::domainGame,
                       "/api/leaderboardseason/leaderboard?eventId=" + LiveOpsRequest::Escape(eventId), std::nullopt,
                       ORQLeaderboard::ListHandler(std::move(onComplete)), std::move(errorCallback));
}

void ORQLeaderboadSeason::UpdateScore(const std::string& eventId, int64_t score, std::function<void()> onComplete,
                                      ErrorCallback errorCallback) {
  // errorCallback is copied into both places: ExactOne needs it for a reply other than "1", Send
  // for a failed request. Moving it into one argument could leave the other empty, because the
  // order in which arguments are evaluated is not fixed.
  LiveOpsRequest::Send("POST", DomainHelper::domainGame, "/api/leaderboardseason/update",
                       LeaderboardSeasonUpdateScoreRequest(eventId, score).ToEngineJson(),
                       LiveOpsRequest::ExactOne(std::move(onComplete), errorCallback), errorCallback);
}

void ORQLeaderboadSeason::ClaimReward(const std::string& eventId, std::function<void()> onSuccess,
                                      ErrorCallback errorCallback) {
  // The id forms the last path segment, so it is escaped to keep a "/" or "?" inside it from
  // changing the address.
  LiveOpsRequest::Send("GET", DomainHelper::domainGame, "/api/leaderboardseason/claim/" + LiveOpsRequest::Escape(eventId),
                       std::nullopt, LiveOpsRequest::ExactOne(std::move(onSuccess), errorCallback), errorCallback);
}

}  // namespace orq
