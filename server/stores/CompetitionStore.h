#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

class Db;
class DbConnection;

// Seasons and timed ranking events: definitions, per-user best scores, claims.
class CompetitionStore {
 public:
  enum class ClaimResult { Claimed, Unknown, NotFinished, ClaimClosed, NotRanked, NoReward, AlreadyClaimed };
  struct Standing {
    std::int64_t score = 0;
    int rank = 0;  // 1-based
  };

  explicit CompetitionStore(Db& db);

  void Put(const Competition& c);
  std::optional<Competition> Find(int kind, const std::string& id);
  // Not yet ended at `now`, for the app (or every app), in end order.
  std::vector<Competition> Active(int kind, const std::string& appId, std::int64_t now);
  // Ended at `now` and scored by the user.
  std::vector<Competition> FinishedFor(int kind, const std::string& appId, const std::string& userId,
                                       std::int64_t now);
  // Keeps the best score; false when the competition is unknown or over.
  bool UpdateScore(int kind, const std::string& id, const std::string& userId, std::int64_t score,
                   std::int64_t now);
  // Sets a score whatever the competition's state (seed data).
  void PutScore(int kind, const std::string& id, const std::string& userId, std::int64_t score);
  std::vector<std::pair<std::string, std::int64_t>> Top(int kind, const std::string& id, int limit);
  std::optional<Standing> StandingOf(int kind, const std::string& id, const std::string& userId);
  ClaimResult Claim(int kind, const std::string& id, const std::string& userId, std::int64_t now);

  // The reward of the bracket holding `rank`, "" when none does.
  static std::string RewardFor(const std::string& rewardsJson, int rank);

 private:
  std::optional<Standing> StandingLocked(DbConnection& sql, int kind, const std::string& id, const std::string& userId);

  Db& db_;
};

}  // namespace orq_server
