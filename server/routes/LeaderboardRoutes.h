/*
 * Declares a route module that works on references to the server settings and two stores. It owns
 * none of them, so all three must outlive the module and the handlers it registers. Register is
 * the public way in, and the private helpers take a session or a route context.
 */
#pragma once

#include <string>

#include "server/routes/Router.h"

namespace orq_server {

class CompetitionStore;
class UserProfileStore;
struct RouteContext;
struct ServerSettings;
struct Session;

// Permanent leaderboard (/api/leaderboard/global, /country, /update) and
// seasons (/api/leaderboardseason/events, /finishes, /leaderboard?eventId=,
// /update, /claim/{id}). Actions answer "1", or "0" when refused.
class LeaderboardRoutes : public RouteModule {
 public:
  LeaderboardRoutes(const ServerSettings& settings, CompetitionStore& competitions, UserProfileStore& profiles)
      : settings_(settings), competitions_(competitions), profiles_(profiles) {}
  void Register(Router& router) override;

  // App "demo" gets the board id "board:demo", so each app id maps to its own board.
  static std::string BoardId(const std::string& appId) { return "board:" + appId; }

 private:
  void EnsureBoard(const std::string& appId);
  // {"username","avatar","score","rank","limit","leaderboard":[packed...]}
  std::string Board(int kind, const std::string& id, const Session& session, bool sameCountryOnly);
  void Seasons(RouteContext& ctx);
  void Finishes(RouteContext& ctx);

  const ServerSettings& settings_;
  CompetitionStore& competitions_;
  UserProfileStore& profiles_;
};

}  // namespace orq_server
