/*
 * Serves two kinds of competition from one store: a permanent board per app, created on first use,
 * and seasons, which must already exist. Board builds the ranking reply for both, joining scores
 * from the CompetitionStore with player cards from the UserProfileStore. Score updates go through
 * ReadScore and then UpdateScore, and answer "1" or "0" for the outcome. The handlers dereference
 * ctx.session without a test, so they depend on being registered with Access::Bearer.
 */
#include "server/routes/LeaderboardRoutes.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <limits>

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

// Replaces invalid UTF-8, for example in a player's name, by U+FFFD; the default handler would
// throw and the whole reply would be lost.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

Json Rewards(const std::string& rewardsJson) {
  // Parsing without exceptions gives a discarded value for bad text, which is not an array, so one
  // unreadable reward list shows as [] and the rest of the reply survives.
  auto r = Json::parse(rewardsJson, nullptr, false);
  return r.is_array() ? r : Json::array();
}

// {"score": n} / {"eventId": "...", "score": n}; false when unreadable.
bool ReadScore(const std::string& body, bool withEvent, std::string& eventId, std::int64_t& score) {
  const auto j = JsonBody::Parse<Json>(body);
  // Also catches a discarded parse, since that is not an object either.
  if (!j.is_object()) return false;
  auto s = j.find("score");
  // Integers alone pass; 12.5 and "12" are refused. The sign is not checked here, so each caller
  // has to deal with negative scores.
  if (s == j.end() || !s->is_number_integer()) return false;
  score = s->get<std::int64_t>();
  if (!withEvent) return true;
  auto e = j.find("eventId");
  if (e == j.end() || !e->is_string()) return false;
  eventId = e->get<std::string>();
  return true;
}

}  // namespace

// Has to run before the permanent board is read or updated, as the handlers below do. Once the
// board is found, later calls change nothing.
void LeaderboardRoutes::EnsureBoard(const std::string& appId) {
  if (competitions_.Find(Competition::Permanent, BoardId(appId))) return;
  Competition c;
  c.id = BoardId(appId);
  c.kind = Competition::Permanent;
  c.appId = appId;
  // The largest value the type can hold, so no clock reading lies beyond the end of this board.
  c.endTicks = std::numeric_limits<std::int64_t>::max();
  competitions_.Put(c);
}

// Score and rank start at 0 and stay so when the caller has no entry among the players considered.
// Without the country filter the caller's standing is looked up separately, so it is right even
// when the caller is below the listed entries.
std::string LeaderboardRoutes::Board(int kind, const std::string& id, const Session& session, bool sameCountryOnly) {
  const PlayerCard me = profiles_.Card(session.userId);
  const int limit = settings_.leaderboardLimit;
  Json out = {{"username", me.name}, {"avatar", me.avatar}, {"score", 0}, {"rank", 0}, {"limit", limit}};
  Json entries = Json::array();
  if (!sameCountryOnly) {
    for (const auto& [userId, score] : competitions_.Top(kind, id, limit)) {
      entries.push_back(PackedEntry::Leaderboard(profiles_.Card(userId), userId, score, userId == session.userId));
    }
    if (auto standing = competitions_.StandingOf(kind, id, session.userId)) {
      out["score"] = standing->score;
      out["rank"] = standing->rank;
    }
  } else {
    int position = 0;
    // The stored rank counts all countries, so the whole board is walked and positions are counted
    // afresh, relying on Top returning the best first. If the players are from A, B and A, the
    // third one is second in country A.
    for (const auto& [userId, score] : competitions_.Top(kind, id, std::numeric_limits<int>::max())) {
      const PlayerCard card = profiles_.Card(userId);
      // Skipping before the counter moves keeps the ranks free of gaps.
      if (card.countryCode != me.countryCode) continue;
      ++position;
      if (userId == session.userId) {
        out["score"] = score;
        out["rank"] = position;
      }
      // Past the limit entries are no longer listed, but the loop goes on to find the caller: with
      // a limit of 100, a caller in position 250 still gets rank 250 alongside 100 entries.
      if (position <= limit) entries.push_back(PackedEntry::Leaderboard(card, userId, score, userId == session.userId));
    }
  }
  out["leaderboard"] = std::move(entries);
  return Dump(out);
}

void LeaderboardRoutes::Seasons(RouteContext& ctx) {
  Json out = Json::array();
  for (const auto& c : competitions_.Active(Competition::Season, ctx.session->appId, Ticks::Now())) {
    out.push_back({{"id", c.id},
                   {"scoreType", c.scoreType},
                   {"eventType", c.eventType},
                   {"endTime", c.endTicks},
                   {"endClaimTime", c.endClaimTicks},
                   {"rewards", Rewards(c.rewardsJson)}});
  }
  Reply::Json(ctx.res, Dump(out));
}

void LeaderboardRoutes::Finishes(RouteContext& ctx) {
  const std::string& userId = ctx.session->userId;
  Json out = Json::array();
  for (const auto& c : competitions_.FinishedFor(Competition::Season, ctx.session->appId, userId, Ticks::Now())) {
    const auto standing = competitions_.StandingOf(Competition::Season, c.id, userId);
    // Rank 0 stands for having no standing in that season; the reward is then looked up with 0
    // too.
    const int rank = standing ? standing->rank : 0;
    Json top = Json::array();
    for (const auto& [id, score] : competitions_.Top(Competition::Season, c.id, settings_.leaderboardLimit)) {
      top.push_back(PackedEntry::Leaderboard(profiles_.Card(id), id, score, id == userId));
    }
    out.push_back({{"id", c.id},
                   {"rank", rank},
                   {"reward", CompetitionStore::RewardFor(c.rewardsJson, rank)},
                   {"topPlayerRawDatas", std::move(top)}});
  }
  Reply::Json(ctx.res, Dump(out));
}

void LeaderboardRoutes::Register(Router& router) {
  router.Get("/api/leaderboard/global", Access::Bearer, [this](RouteContext& ctx) {
    EnsureBoard(ctx.session->appId);
    Reply::Json(ctx.res, Board(Competition::Permanent, BoardId(ctx.session->appId), *ctx.session, false));
  });
  router.Get("/api/leaderboard/country", Access::Bearer, [this](RouteContext& ctx) {
    EnsureBoard(ctx.session->appId);
    Reply::Json(ctx.res, Board(Competition::Permanent, BoardId(ctx.session->appId), *ctx.session, true));
  });
  router.Post("/api/leaderboard/update", Access::Bearer, [this](RouteContext& ctx) {
    std::string unused;
    std::int64_t score = 0;
    if (!ReadScore(ctx.req.body, false, unused, score)) return Reply::Error(ctx.res, 400, "Expected {\"score\": n}");
    // A negative score is readable but not accepted, so it gets "0" like a refused update, not the
    // 400 of a malformed body.
    if (score < 0) return Reply::Text(ctx.res, "0");
    EnsureBoard(ctx.session->appId);
    const bool ok = competitions_.UpdateScore(Competition::Permanent, BoardId(ctx.session->appId),
                                              ctx.session->userId, score, Ticks::Now());
    Reply::Text(ctx.res, ok ? "1" : "0");
  });

  router.Get("/api/leaderboardseason/events", Access::Bearer, [this](RouteContext& ctx) { Seasons(ctx); });
  router.Get("/api/leaderboardseason/finishes", Access::Bearer, [this](RouteContext& ctx) { Finishes(ctx); });
  router.Get("/api/leaderboardseason/leaderboard", Access::Bearer, [this](RouteContext& ctx) {
    const std::string id = ctx.req.get_param_value("eventId");
    // Seasons are not created on demand like the permanent board, so an unknown id is answered
    // with 404. A missing eventId reads as empty text and is looked up the same way.
    if (!competitions_.Find(Competition::Season, id)) return Reply::Error(ctx.res, 404, "Unknown season");
    Reply::Json(ctx.res, Board(Competition::Season, id, *ctx.session, false));
  });
  router.Post("/api/leaderboardseason/update", Access::Bearer, [this](RouteContext& ctx) {
    std::string id;
    std::int64_t score = 0;
    if (!ReadScore(ctx.req.body, true, id, score)) {
      return Reply::Error(ctx.res, 400, "Expected {\"eventId\": \"...\", \"score\": n}");
    }
    // The sign test comes first, so a negative score never reaches the store and is answered with
    // "0".
    const bool ok = score >= 0 && competitions_.UpdateScore(Competition::Season, id, ctx.session->userId, score,
                                                            Ticks::Now());
    Reply::Text(ctx.res, ok ? "1" : "0");
  });
  // The pattern takes the whole rest of the path as the season id, slashes included.
  router.Get(R"(/api/leaderboardseason/claim/(.+))", Access::Bearer, [this](RouteContext& ctx) {
    const auto result =
        competitions_.Claim(Competition::Season, ctx.req.matches[1].str(), ctx.session->userId, Ticks::Now());
    // Every result other than Claimed is reported as "0", so the client does not learn why a claim
    // failed.
    Reply::Text(ctx.res, result == CompetitionStore::ClaimResult::Claimed ? "1" : "0");
  });
}

}  // namespace orq_server
