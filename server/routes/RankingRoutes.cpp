/*
 * Serves timed ranking events of two kinds through one set of routes. Register wraps each handler
 * in withKind, which reads the kind from the query and rejects a bad one before the handler runs.
 * The handlers then ask the competition store for events, scores and standings, and the profile
 * store for the player cards that PackedEntry turns into lines. Replies are JSON or a short text.
 */
#include "server/routes/RankingRoutes.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "server/stores/CompetitionStore.h"
#include "server/routes/JsonBody.h"
#include "server/routes/PackedEntry.h"
#include "server/routes/Reply.h"
#include "server/routes/Router.h"
#include "server/ServerSettings.h"
#include "server/Ticks.h"
#include "server/stores/UserProfileStore.h"

namespace orq_server {
namespace {

using Json = nlohmann::ordered_json;

// Compact output; invalid UTF-8, for example in a player name, is replaced instead of making dump
// throw.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// 1 or 2 from ?rankingType=, 0 when missing or anything else.
int KindOf(const httplib::Request& req) {
  // The comparison is exact, so "01" or "1 " yields 0. Both kinds must stay nonzero, since
  // withKind treats 0 as a refusal.
  const std::string t = req.get_param_value("rankingType");
  if (t == "1") return Competition::Timeline;
  if (t == "2") return Competition::Progress;
  return 0;
}

// Succeeds only if the whole text is a number. "12abc" stops after 2 of 5 characters and fails,
// while empty or overflowing text makes stoll throw, which is caught. On failure out may already
// hold a partial value, so callers must check the result first.
bool ParseInt64(const std::string& text, std::int64_t& out) {
  try {
    std::size_t used = 0;
    out = std::stoll(text, &used);
    return used == text.size();
  } catch (const std::exception&) {
    return false;
  }
}

Json EventJson(const Competition& c) {
  Json j = {{"id", c.id}, {"scoreType", c.scoreType}};
  // Only progress events carry a trigger point, so the key is left out for timeline events.
  if (c.kind == Competition::Progress) j["triggerPoint"] = c.triggerPoint;
  j["eventType"] = c.eventType;
  j["endTime"] = c.endTicks;
  j["endClaimTime"] = c.endClaimTicks;
  j["milestones"] = c.milestones;
  // Parsing without exceptions turns malformed text into a discarded value, which is not an array,
  // so the client then gets an empty reward list.
  auto rewards = Json::parse(c.rewardsJson, nullptr, false);
  j["rewards"] = rewards.is_array() ? rewards : Json::array();
  return j;
}

}  // namespace

// The two kinds answer in different shapes: timeline gives an array, possibly empty, and progress
// gives a single object or an empty text.
void RankingRoutes::Events(RouteContext& ctx, int kind) {
  const auto active = competitions_.Active(kind, ctx.session->appId, Ticks::Now());
  if (kind == Competition::Timeline) {
    double rating = 0;
    try {
      // A missing ratingPoint is an empty string, on which stod throws, so it ends in the same 400
      // as text that is no number.
      rating = std::stod(ctx.req.get_param_value("ratingPoint"));
    } catch (const std::exception&) {
      return Reply::Error(ctx.res, 400, "ratingPoint must be a number");
    }
    // Both ends of the rating range are inclusive: a rating of 100 matches an event for 0 to 100
    // and also one for 100 to 200.
    Json out = Json::array();
    for (const auto& c : active)
      if (rating >= c.minRating && rating <= c.maxRating) out.push_back(EventJson(c));
    return Reply::Json(ctx.res, Dump(out));
  }
  const std::string trigger = ctx.req.get_param_value("triggerPoint");
  // The first active event with this trigger wins, so the order returned by the store decides
  // between duplicates.
  for (const auto& c : active)
    if (c.triggerPoint == trigger) return Reply::Json(ctx.res, Dump(EventJson(c)));
  Reply::Text(ctx.res, "");
}

void RankingRoutes::Leaderboard(RouteContext& ctx, int kind) {
  const std::string id = ctx.req.matches[1].str();
  std::int64_t score = 0;
  // The score parameter is required even for a caller who only wants to read the board.
  if (!ParseInt64(ctx.req.get_param_value("score"), score)) return Reply::Error(ctx.res, 400, "score must be an integer");
  if (!competitions_.Find(kind, id)) return Reply::Error(ctx.res, 404, "Unknown event");
  const std::string& me = ctx.session->userId;
  // A negative score such as -1 skips the update and just reads. The update comes before Top so
  // that the list can include the new score, and its result is ignored, so a refused score still
  // gets the list.
  if (score >= 0) competitions_.UpdateScore(kind, id, me, score, Ticks::Now());
  Json out = Json::array();
  bool selfListed = false;
  for (const auto& [userId, s] : competitions_.Top(kind, id, settings_.leaderboardLimit)) {
    selfListed = selfListed || userId == me;
    out.push_back(PackedEntry::Ranking(profiles_.Card(userId), userId, s, userId == me));
  }
  // The caller always finds their own line, after the top when ranked lower.
  if (!selfListed) {
    // With a limit of 3 and the caller in tenth place, the reply has four lines. A caller without
    // a standing gets no extra line.
    if (auto standing = competitions_.StandingOf(kind, id, me))
      out.push_back(PackedEntry::Ranking(profiles_.Card(me), me, standing->score, true));
  }
  Reply::Json(ctx.res, Dump(out));
}

void RankingRoutes::Finishes(RouteContext& ctx, int kind) {
  const std::string& me = ctx.session->userId;
  Json out = Json::array();
  for (const auto& c : competitions_.FinishedFor(kind, ctx.session->appId, me, Ticks::Now())) {
    const auto standing = competitions_.StandingOf(kind, c.id, me);
    // Rank 0 stands for "no standing" and is also what RewardFor then receives.
    const int rank = standing ? standing->rank : 0;
    Json top = Json::array();
    // Holds just the top lines; a caller ranked below the limit is not added here and finds their
    // place in the "top" field instead.
    for (const auto& [userId, s] : competitions_.Top(kind, c.id, settings_.leaderboardLimit))
      top.push_back(PackedEntry::Ranking(profiles_.Card(userId), userId, s, userId == me));
    out.push_back({{"id", c.id},
                   {"top", rank},
                   {"reward", CompetitionStore::RewardFor(c.rewardsJson, rank)},
                   {"milestones", c.milestones},
                   {"topPlayerRawDatas", std::move(top)}});
  }
  Reply::Json(ctx.res, Dump(out));
}

void RankingRoutes::Register(Router& router) {
  // Adapts a handler taking (ctx, kind) to the router's one-argument form. The body is copied into
  // the returned lambda, so it outlives this call.
  auto withKind = [](auto body) {
    return [body](RouteContext& ctx) {
      const int kind = KindOf(ctx.req);
      if (kind == 0) return Reply::Error(ctx.res, 400, "rankingType must be 1 or 2");
      body(ctx, kind);
    };
  };
  router.Get("/api/sdk/ranking/events", Access::Bearer,
             withKind([this](RouteContext& ctx, int kind) { Events(ctx, kind); }));
  router.Post("/api/sdk/ranking/updatescore", Access::Bearer, withKind([this](RouteContext& ctx, int kind) {
                const auto j = JsonBody::Parse<Json>(ctx.req.body);
                // The object test must come first, because value() throws on other JSON types. A
                // missing key yields null and fails the type test, and a score of 5.0 is refused
                // since it is not an integer.
                if (!j.is_object() || !j.value("eventId", Json()).is_string() ||
                    !j.value("score", Json()).is_number_integer()) {
                  return Reply::Error(ctx.res, 400, "Expected {\"eventId\": \"...\", \"score\": n}");
                }
                const std::int64_t score = j["score"].get<std::int64_t>();
                // A negative score answers "0" without reaching the store, unlike in Leaderboard,
                // where it means read only.
                const bool ok = score >= 0 && competitions_.UpdateScore(kind, j["eventId"].get<std::string>(),
                                                                        ctx.session->userId, score, Ticks::Now());
                Reply::Text(ctx.res, ok ? "1" : "0");
              }));
  router.Post(R"(/api/sdk/ranking/leaderboard/(.+))", Access::Bearer,
              withKind([this](RouteContext& ctx, int kind) { Leaderboard(ctx, kind); }));
  router.Get(R"(/api/sdk/ranking/claim/(.+))", Access::Bearer, withKind([this](RouteContext& ctx, int kind) {
               const auto r = competitions_.Claim(kind, ctx.req.matches[1].str(), ctx.session->userId, Ticks::Now());
               // Every claim result other than Claimed is answered with "0", so the client can't
               // tell the reasons apart.
               Reply::Text(ctx.res, r == CompetitionStore::ClaimResult::Claimed ? "1" : "0");
             }));
  router.Get("/api/sdk/ranking/finishes", Access::Bearer,
             withKind([this](RouteContext& ctx, int kind) { Finishes(ctx, kind); }));
}

}  // namespace orq_server
