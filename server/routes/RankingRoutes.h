#pragma once

#include "server/routes/Router.h"

namespace orq_server {

class CompetitionStore;
class UserProfileStore;
struct RouteContext;
struct ServerSettings;

// Timed ranking events, timeline (rankingType=1) and progress (rankingType=2):
//   GET  /api/sdk/ranking/events?rankingType=1&ratingPoint=x   array of events for that rating
//   GET  /api/sdk/ranking/events?rankingType=2&triggerPoint=t  one event, or an empty body
//   POST /api/sdk/ranking/updatescore?rankingType=n            {"eventId","score"} -> "1"/"0"
//   POST /api/sdk/ranking/leaderboard/{id}?score=s&rankingType=n  posts s, answers packed entries
//   GET  /api/sdk/ranking/claim/{id}?rankingType=n             "1"/"0"
//   GET  /api/sdk/ranking/finishes?rankingType=n               the caller's finished events
class RankingRoutes : public RouteModule {
 public:
  RankingRoutes(const ServerSettings& settings, CompetitionStore& competitions, UserProfileStore& profiles)
      : settings_(settings), competitions_(competitions), profiles_(profiles) {}
  void Register(Router& router) override;

 private:
  void Events(RouteContext& ctx, int kind);
  void Leaderboard(RouteContext& ctx, int kind);
  void Finishes(RouteContext& ctx, int kind);

  const ServerSettings& settings_;
  CompetitionStore& competitions_;
  UserProfileStore& profiles_;
};

}  // namespace orq_server
