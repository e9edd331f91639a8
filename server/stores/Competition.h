#pragma once

#include <cstdint>
#include <string>

namespace orq_server {

// One ranked competition: a leaderboard season or a timed ranking event.
struct Competition {
  // Permanent: one never-ending board per app (id "board:<appId>").
  enum Kind : int { Season = 0, Timeline = 1, Progress = 2, Permanent = 3 };

  std::string id;
  int kind = Season;
  std::string appId;         // "" = every app
  std::string scoreType;
  std::string triggerPoint;  // progress events
  int eventType = 0;
  std::int64_t endTicks = 0;
  std::int64_t endClaimTicks = 0;
  std::string milestones;
  std::string rewardsJson = "[]";  // [{"topRange": "1|10", "reward": "..."}]
  double minRating = 0;            // timeline events: offered for ratings in [min, max]
  double maxRating = 1e300;
};

}  // namespace orq_server
