/*
 * Holds the requests, parsing and conversion shared by the timeline and progress ranking events;
 * the ranking type passed in tells the backend which kind is meant. Event replies become raw
 * records first, with odd entries tolerated, and then typed ones through From and FromPacked,
 * which throw on packed text they cannot split. This runs inside the success handlers, so a throw
 * there keeps the completion callback from being called. The one piece of shared state is the
 * service's score timer, which UpdateScore checks and then resets.
 */
#include "sdk/liveops/RankingEventRecords.h"

#include <nlohmann/json.hpp>

#include "sdk/core/DomainHelper.h"
#include "platform/system/Json.h"
#include "sdk/liveops/LiveOpsRequest.h"
#include "sdk/liveops/PackedText.h"

namespace orq {

namespace {

using Json = plat::json::Value;

// Empty text throws as well, so a list reply needs at least [].
Json ParseArray(const std::string& text) {
  Json j = Json::parse(text);
  if (!j.is_array()) throw std::runtime_error("JSON value is not an array");
  return j;
}

// Used for both a single event and a listed one, so the two read alike. An entry that is not an
// object gives a record with default fields instead of an error.
RankingEventRecords::EventRawData ReadEvent(const Json& e) {
  RankingEventRecords::EventRawData d;
  if (!e.is_object()) return d;
  plat::json::ReadLenient(e, "id", d.id);
  plat::json::ReadLenient(e, "scoreType", d.scoreType);
  plat::json::ReadLenient(e, "triggerPoint", d.triggerPoint);
  plat::json::ReadLenient(e, "eventType", d.eventType);
  plat::json::ReadLenient(e, "endTime", d.endTime);
  plat::json::ReadLenient(e, "endClaimTime", d.endClaimTime);
  plat::json::ReadLenient(e, "milestones", d.milestones);
  if (auto it = e.find("rewards"); it != e.end() && it->is_array()) {
    for (const auto& r : *it) {
      RankingEventRecords::RewardTopRawData raw;
      if (r.is_object()) {
        plat::json::ReadLenient(r, "topRange", raw.topRange);
        plat::json::ReadLenient(r, "reward", raw.reward);
      }
      // Added even when the entry was not an object; its empty range then makes
      // RewardTopData::From throw when the event is converted.
      d.rewards.push_back(raw);
    }
  }
  return d;
}

std::string Query(int rankingType) { return "rankingType=" + std::to_string(rankingType); }

}  // namespace

RankingEventRecords::RewardTopData RankingEventRecords::RewardTopData::From(const RewardTopRawData& raw) {
  RewardTopData d;
  PackedText::Range(raw.topRange, d.fromTop, d.toTop);
  d.reward = raw.reward;
  return d;
}

RankingEventRecords::EventData RankingEventRecords::EventData::From(const EventRawData& raw) {
  // Values are matched to fields by position, so a field added to EventData needs its value at the
  // same place here. The rewards start empty and are filled below in reply order.
  EventData d{raw.id, raw.scoreType, raw.triggerPoint, raw.eventType, raw.endTime, raw.endClaimTime, raw.milestones, {}};
  for (const auto& r : raw.rewards) d.rewards.push_back(RewardTopData::From(r));
  return d;
}

RankingEventRecords::UserData RankingEventRecords::UserData::FromPacked(const std::string& text) {
  const auto f = PackedText::Split(text);
  // Guards the access to f[3] below. Split keeps empty fields, so "a|||5" passes with four, while
  // "a|b|5" has three and throws.
  if (f.size() < 4) throw std::invalid_argument("player entry with fewer than four fields: " + text);
  // The fifth field counts by being there, not by its content: "a|b|c|7" gives 7 and false,
  // "a|b|c|7|0" gives 7 and true. A fourth field that is not an int32 reads as 0.
  return {f[0], f[1], f[2], PackedText::ToInt32(f[3]), f.size() >= 5};
}

RankingEventRecords::EventFinishedData RankingEventRecords::EventFinishedData::From(const EventFinishedRawData& raw) {
  EventFinishedData d{raw.id, raw.top, raw.reward, raw.milestones, {}};
  // A single entry with too few fields throws out of the whole conversion, so no shortened player
  // list is returned.
  for (const auto& p : raw.topPlayerRawDatas) d.topPlayerDatas.push_back(UserData::FromPacked(p));
  return d;
}

// ordered_json keeps insertion order, so event "e1" with score 50 gives
// {"eventId":"e1","score":50}. Bytes of the id that are not valid UTF-8 are replaced rather than
// making dump throw.
std::string RankingEventRecords::EventScoreUpdateData::ToEngineJson() const {
  nlohmann::ordered_json j;
  j["eventId"] = eventId;
  j["score"] = score;
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

RankingEventRecords::EventRawData RankingEventRecords::ParseEvent(const std::string& text) {
  return ReadEvent(plat::json::ParseObject(text));
}

std::vector<RankingEventRecords::EventRawData> RankingEventRecords::ParseEvents(const std::string& text) {
  std::vector<EventRawData> out;
  for (const auto& e : ParseArray(text)) out.push_back(ReadEvent(e));
  return out;
}

std::vector<RankingEventRecords::EventFinishedRawData> RankingEventRecords::ParseFinished(const std::string& text) {
  std::vector<EventFinishedRawData> out;
  for (const auto& e : ParseArray(text)) {
    EventFinishedRawData d;
    if (e.is_object()) {
      plat::json::ReadLenient(e, "id", d.id);
      plat::json::ReadLenient(e, "top", d.top);
      plat::json::ReadLenient(e, "reward", d.reward);
      plat::json::ReadLenient(e, "milestones", d.milestones);
      // A player entry that is not a string is kept as empty text, which FromPacked later rejects:
      // splitting it gives one field, not four.
      if (auto it = e.find("topPlayerRawDatas"); it != e.end() && it->is_array())
        for (const auto& p : *it) d.topPlayerRawDatas.push_back(p.is_string() ? p.get<std::string>() : std::string());
    }
    out.push_back(std::move(d));
  }
  return out;
}

std::vector<RankingEventRecords::UserData> RankingEventRecords::ParsePlayers(const std::string& text) {
  std::vector<UserData> out;
  for (const auto& p : ParseArray(text)) {
    // Stricter than ParseFinished, which stores an empty text at this point; here the entry is
    // unpacked at once, so the wrong type is reported by its own message.
    if (!p.is_string()) throw std::runtime_error("player entry is not a text");
    out.push_back(UserData::FromPacked(p.get<std::string>()));
  }
  return out;
}

void RankingEventRecords::UpdateScore(int rankingType, const std::string& eventId, int32_t score) {
  ORQService* service = ORQService::GetInstance();
  // A score that comes while the timer disallows it is discarded, not queued, so the caller has to
  // post again for it to be sent.
  if (!service || !service->IsAllowSendScore()) return;
  // The type travels in the query and the score in the JSON body. Both callbacks are null, so
  // neither the reply nor a failure reaches the caller.
  LiveOpsRequest::Send("POST", DomainHelper::domainGame, "/api/sdk/ranking/updatescore?" + Query(rankingType),
                       EventScoreUpdateData(eventId, score).ToEngineJson(), nullptr, nullptr);
  // The window is used up even when the post is skipped for lack of a login.
  service->ResetTimeSendScore();
}

void RankingEventRecords::GetFinishEvents(int rankingType,
                                          std::function<void(const std::vector<EventFinishedData>&)> onComplete,
                                          ErrorCallback errorCallback) {
  LiveOpsRequest::Send(
      "GET", DomainHelper::domainGame, "/api/sdk/ranking/finishes?" + Query(rankingType), std::nullopt,
      [onComplete](std::optional<std::string> text) {
        std::vector<EventFinishedData> events;
        // Parsing and conversion both finish before onComplete runs, so it gets the full list or
        // is not called.
        for (const auto& raw : ParseFinished(text.value_or(""))) events.push_back(EventFinishedData::From(raw));
        if (onComplete) onComplete(events);
      },
      std::move(errorCallback));
}

void RankingEventRecords::UpdateScoreAndGetLeaderBoard(int rankingType, const std::string& eventId, int32_t score,
                                                       std::function<void(const std::vector<UserData>&)> onComplete,
                                                       ErrorCallback errorCallback) {
  // For id "e1" and score 50, type 1 gives
  // "/api/sdk/ranking/leaderboard/e1?score=50&rankingType=1". Any other type takes the second
  // form, where rankingType=2 is fixed in the text, so a new kind would need its own branch.
  const std::string id = LiveOpsRequest::Escape(eventId), s = std::to_string(score);
  // The two kinds order their query parameters differently.
  const std::string path = rankingType == 1 ? "/api/sdk/ranking/leaderboard/" + id + "?score=" + s + "&rankingType=1"
                                            : "/api/sdk/ranking/leaderboard/" + id + "?rankingType=2&score=" + s;
  // The score is already in the query, so this POST has no body. The score timer is neither
  // checked nor reset on this path.
  LiveOpsRequest::Send(
      "POST", DomainHelper::domainGame, path, std::nullopt,
      [onComplete](std::optional<std::string> text) {
        auto players = ParsePlayers(text.value_or(""));
        if (onComplete) onComplete(players);
      },
      std::move(errorCallback));
}

void RankingEventRecords::ClaimReward(int rankingType, const std::string& eventId, std::function<void()> onSuccess,
                                      ErrorCallback errorCallback) {
  // The id sits in the path and is escaped, while the type follows in the query. errorCallback is
  // copied for both uses: a failed request, and a reply other than "1", which arrives as (200,
  // "").
  LiveOpsRequest::Send("GET", DomainHelper::domainGame,
                       "/api/sdk/ranking/claim/" + LiveOpsRequest::Escape(eventId) + "?" + Query(rankingType),
                       std::nullopt, LiveOpsRequest::ExactOne(std::move(onSuccess), errorCallback), errorCallback);
}

}  // namespace orq
