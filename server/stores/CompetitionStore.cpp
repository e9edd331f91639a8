/*
 * Holds ranked competitions, one score per user in each, and a record of claimed rewards, in three
 * tables keyed by kind and id, so two kinds may use the same id. UpdateScore feeds the scores
 * while a competition runs, Top and StandingLocked rank them by the same order, and Claim turns
 * the final rank into a reward through RewardFor and records it. Times are ticks supplied by the
 * caller. The end is exclusive throughout: when now equals end_ticks, scoring is closed and
 * claiming may begin.
 */
#include "server/stores/CompetitionStore.h"

#include <nlohmann/json.hpp>

#include "server/db/Db.h"

namespace orq_server {
namespace {

// Read fetches these columns by index, so a change of order here must be made there too.
constexpr const char* kColumns =
    "id, kind, app_id, score_type, trigger_point, event_type, end_ticks, end_claim_ticks, milestones,"
    " rewards_json, min_rating, max_rating";

// The statement must already stand on a row, with kColumns as its select list.
Competition Read(const Statement& s) {
  Competition c;
  c.id = s.ColumnText(0);
  c.kind = static_cast<int>(s.ColumnInt64(1));
  c.appId = s.ColumnText(2);
  c.scoreType = s.ColumnText(3);
  c.triggerPoint = s.ColumnText(4);
  c.eventType = static_cast<int>(s.ColumnInt64(5));
  c.endTicks = s.ColumnInt64(6);
  c.endClaimTicks = s.ColumnInt64(7);
  c.milestones = s.ColumnText(8);
  c.rewardsJson = s.ColumnText(9);
  c.minRating = s.ColumnDouble(10);
  c.maxRating = s.ColumnDouble(11);
  return c;
}

// The number must reach the end of the text: "10" passes, "10x" and "" fail. std::stoi throws on
// text without a number and on overflow, and both count as failure. Use out only after a true
// result, since "10x" has already set it to 10.
bool ParseRank(const std::string& text, int& out) {
  try {
    std::size_t used = 0;
    out = std::stoi(text, &used);
    return used == text.size();
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

// Scores and claims have no foreign key to competitions, so PutScore can store a score for a
// competition that is not defined yet.
CompetitionStore::CompetitionStore(Db& db) : db_(db) {
  db_.CreateSchema({
      "CREATE TABLE IF NOT EXISTS competitions ("
      " id TEXT NOT NULL, kind BIGINT NOT NULL, app_id TEXT NOT NULL, score_type TEXT NOT NULL,"
      " trigger_point TEXT NOT NULL, event_type BIGINT NOT NULL, end_ticks BIGINT NOT NULL,"
      " end_claim_ticks BIGINT NOT NULL, milestones TEXT NOT NULL, rewards_json TEXT NOT NULL,"
      " min_rating DOUBLE PRECISION NOT NULL, max_rating DOUBLE PRECISION NOT NULL, PRIMARY KEY (kind, id))",
      "CREATE TABLE IF NOT EXISTS competition_scores ("
      " kind BIGINT NOT NULL, competition_id TEXT NOT NULL, user_id TEXT NOT NULL, score BIGINT NOT NULL,"
      " ticks BIGINT NOT NULL, PRIMARY KEY (kind, competition_id, user_id))",
      "CREATE TABLE IF NOT EXISTS competition_claims ("
      " kind BIGINT NOT NULL, competition_id TEXT NOT NULL, user_id TEXT NOT NULL, reward TEXT NOT NULL,"
      " PRIMARY KEY (kind, competition_id, user_id))"});
}

// Overwrites the definition but leaves scores and claims alone, so new rewards or a new end time
// apply to the standings already there.
void CompetitionStore::Put(const Competition& c) {
  auto sql = db_.Connect();
  sql.Prepare(
         "INSERT INTO competitions (id, kind, app_id, score_type, trigger_point, event_type, end_ticks,"
         " end_claim_ticks, milestones, rewards_json, min_rating, max_rating)"
         " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12) ON CONFLICT (kind, id) DO UPDATE SET"
         " app_id = ?3, score_type = ?4, trigger_point = ?5, event_type = ?6, end_ticks = ?7,"
         " end_claim_ticks = ?8, milestones = ?9, rewards_json = ?10, min_rating = ?11, max_rating = ?12")
      .Bind(1, c.id)
      .Bind(2, std::int64_t{c.kind})
      .Bind(3, c.appId)
      .Bind(4, c.scoreType)
      .Bind(5, c.triggerPoint)
      .Bind(6, std::int64_t{c.eventType})
      .Bind(7, c.endTicks)
      .Bind(8, c.endClaimTicks)
      .Bind(9, c.milestones)
      .Bind(10, c.rewardsJson)
      .BindDouble(11, c.minRating)
      .BindDouble(12, c.maxRating)
      .Run();
}

std::optional<Competition> CompetitionStore::Find(int kind, const std::string& id) {
  auto sql = db_.Connect();
  auto find = sql.Prepare(std::string("SELECT ") + kColumns + " FROM competitions WHERE kind = ?1 AND id = ?2");
  find.Bind(1, std::int64_t{kind}).Bind(2, id);
  if (!find.Step()) return std::nullopt;
  return Read(find);
}

std::vector<Competition> CompetitionStore::Active(int kind, const std::string& appId, std::int64_t now) {
  auto sql = db_.Connect();
  // The id settles equal end times, which keeps the order of the list fixed.
  auto list = sql.Prepare(std::string("SELECT ") + kColumns +
                          " FROM competitions WHERE kind = ?1 AND (app_id = ?2 OR app_id = '') AND end_ticks > ?3"
                          " ORDER BY end_ticks, id");
  list.Bind(1, std::int64_t{kind}).Bind(2, appId).Bind(3, now);
  std::vector<Competition> out;
  while (list.Step()) out.push_back(Read(list));
  return out;
}

// Latest end first. Competitions whose claim window has closed, or whose reward the user has
// already claimed, are still listed.
std::vector<Competition> CompetitionStore::FinishedFor(int kind, const std::string& appId,
                                                       const std::string& userId, std::int64_t now) {
  auto sql = db_.Connect();
  auto list = sql.Prepare(
      std::string("SELECT ") + kColumns +
      " FROM competitions c WHERE kind = ?1 AND (app_id = ?2 OR app_id = '') AND end_ticks <= ?3"
      " AND EXISTS (SELECT 1 FROM competition_scores s WHERE s.kind = c.kind AND s.competition_id = c.id"
      " AND s.user_id = ?4) ORDER BY end_ticks DESC, id");
  list.Bind(1, std::int64_t{kind}).Bind(2, appId).Bind(3, now).Bind(4, userId);
  std::vector<Competition> out;
  while (list.Step()) out.push_back(Read(list));
  return out;
}

// True means the competition was open, not that the score improved. Score and ticks change
// together, and only for a strictly higher score: with 500 stored at tick 10, another 500 at tick
// 20 changes nothing, while 600 at tick 20 stores 600 and 20. Repeating a score therefore does not
// cost the user their place among equals.
bool CompetitionStore::UpdateScore(int kind, const std::string& id, const std::string& userId, std::int64_t score,
                                   std::int64_t now) {
  auto sql = db_.Connect();
  auto find = sql.Prepare("SELECT end_ticks FROM competitions WHERE kind = ?1 AND id = ?2");
  find.Bind(1, std::int64_t{kind}).Bind(2, id);
  if (!find.Step() || find.ColumnInt64(0) <= now) return false;
  sql.Prepare(
         "INSERT INTO competition_scores (kind, competition_id, user_id, score, ticks) VALUES (?1, ?2, ?3, ?4, ?5)"
         " ON CONFLICT (kind, competition_id, user_id) DO UPDATE SET"
         " score = CASE WHEN ?4 > competition_scores.score THEN ?4 ELSE competition_scores.score END,"
         " ticks = CASE WHEN ?4 > competition_scores.score THEN ?5 ELSE competition_scores.ticks END")
      .Bind(1, std::int64_t{kind})
      .Bind(2, id)
      .Bind(3, userId)
      .Bind(4, score)
      .Bind(5, now)
      .Run();
  return true;
}

// Unlike UpdateScore, this can lower a score. Ticks of 0 rank it ahead of an equal score that has
// a positive tick.
void CompetitionStore::PutScore(int kind, const std::string& id, const std::string& userId, std::int64_t score) {
  auto sql = db_.Connect();
  sql.Prepare(
         "INSERT INTO competition_scores (kind, competition_id, user_id, score, ticks) VALUES (?1, ?2, ?3, ?4, 0)"
         " ON CONFLICT (kind, competition_id, user_id) DO UPDATE SET score = ?4, ticks = 0")
      .Bind(1, std::int64_t{kind})
      .Bind(2, id)
      .Bind(3, userId)
      .Bind(4, score)
      .Run();
}

// The user_id makes the order total when score and ticks are both equal. StandingLocked counts by
// the same three keys; change one without the other and a user's rank no longer matches their
// place in this list.
std::vector<std::pair<std::string, std::int64_t>> CompetitionStore::Top(int kind, const std::string& id, int limit) {
  auto sql = db_.Connect();
  // Equal scores: the earlier one ranks first.
  auto top = sql.Prepare(
      "SELECT user_id, score FROM competition_scores WHERE kind = ?3 AND competition_id = ?1"
      " ORDER BY score DESC, ticks, user_id LIMIT ?2");
  top.Bind(1, id).Bind(2, std::int64_t{limit}).Bind(3, std::int64_t{kind});
  std::vector<std::pair<std::string, std::int64_t>> out;
  while (top.Step()) out.emplace_back(top.ColumnText(0), top.ColumnInt64(1));
  return out;
}

std::optional<CompetitionStore::Standing> CompetitionStore::StandingOf(int kind, const std::string& id,
                                                                       const std::string& userId) {
  auto sql = db_.Connect();
  return StandingLocked(sql, kind, id, userId);
}

// Works on the caller's connection, so Claim can read the rank inside its own transaction. The
// rank is one more than the number of rows ahead: scores 900, 700 and 700 give ranks 1, 2 and 3,
// the equal pair being split by ticks, then user_id.
std::optional<CompetitionStore::Standing> CompetitionStore::StandingLocked(DbConnection& sql, int kind, const std::string& id,
                                                                           const std::string& userId) {
  auto mine = sql.Prepare(
      "SELECT score, ticks FROM competition_scores WHERE kind = ?3 AND competition_id = ?1 AND user_id = ?2");
  mine.Bind(1, id).Bind(2, userId).Bind(3, std::int64_t{kind});
  if (!mine.Step()) return std::nullopt;
  Standing s;
  s.score = mine.ColumnInt64(0);
  const std::int64_t ticks = mine.ColumnInt64(1);
  auto ahead = sql.Prepare(
      "SELECT COUNT(*) FROM competition_scores WHERE kind = ?5 AND competition_id = ?1 AND (score > ?2 OR"
      " (score = ?2 AND (ticks < ?3 OR (ticks = ?3 AND user_id < ?4))))");
  ahead.Bind(1, id).Bind(2, s.score).Bind(3, ticks).Bind(4, userId).Bind(5, std::int64_t{kind});
  // COUNT(*) yields a row even when nobody is ahead, so the count is then 0 and the rank 1.
  ahead.Step();
  s.rank = static_cast<int>(ahead.ColumnInt64(0)) + 1;
  return s;
}

// The first check that fails names the result, so a user without a score in a running competition
// gets NotFinished, not NotRanked. Nothing is written until all the checks have passed.
CompetitionStore::ClaimResult CompetitionStore::Claim(int kind, const std::string& id, const std::string& userId,
                                                      std::int64_t now) {
  auto sql = db_.Connect();
  ClaimResult result = ClaimResult::Claimed;
  sql.Transaction([&] {
    // Set again here so that a run of this body does not start from a result left by an earlier
    // one.
    result = ClaimResult::Claimed;
    auto find = sql.Prepare(std::string("SELECT ") + kColumns + " FROM competitions WHERE kind = ?1 AND id = ?2");
    find.Bind(1, std::int64_t{kind}).Bind(2, id);
    if (!find.Step()) {
      result = ClaimResult::Unknown;
      return;
    }
    const Competition c = Read(find);
    if (c.endTicks > now) {
      result = ClaimResult::NotFinished;
      return;
    }
    // An endClaimTicks of 0 leaves claims open for good; otherwise they are accepted from endTicks
    // up to, but not including, endClaimTicks.
    if (c.endClaimTicks > 0 && c.endClaimTicks <= now) {
      result = ClaimResult::ClaimClosed;
      return;
    }
    const auto standing = StandingLocked(sql, kind, id, userId);
    if (!standing) {
      result = ClaimResult::NotRanked;
      return;
    }
    const std::string reward = RewardFor(c.rewardsJson, standing->rank);
    if (reward.empty()) {
      result = ClaimResult::NoReward;
      return;
    }
    // One statement decides, so two claims racing (other workers or processes) pay once.
    auto claim = sql.Prepare(
        "INSERT INTO competition_claims (kind, competition_id, user_id, reward) VALUES (?1, ?2, ?3, ?4)"
        " ON CONFLICT (kind, competition_id, user_id) DO NOTHING");
    claim.Bind(1, std::int64_t{kind}).Bind(2, id).Bind(3, userId).Bind(4, reward).Run();
    // No changed row means the user's claim was already recorded. That row keeps the reward text
    // of its own time, even if Put changes the rewards later.
    if (claim.Changes() == 0) result = ClaimResult::AlreadyClaimed;
  });
  return result;
}

// Brackets are tried in array order and include both ends: with "1|1" then "2|10", rank 2 takes
// the second. Where brackets overlap, the first match wins. Text that is not a JSON array, or a
// rank below 1, gives "".
std::string CompetitionStore::RewardFor(const std::string& rewardsJson, int rank) {
  const auto rewards = nlohmann::json::parse(rewardsJson, nullptr, false);
  if (!rewards.is_array() || rank <= 0) return {};
  for (const auto& r : rewards) {
    if (!r.is_object()) continue;
    const std::string range = r.value("topRange", "");
    const auto bar = range.find('|');
    int from = 0, to = 0;
    // "1|10" splits into 1 and 10; a range with no bar or with a side that is not a number, such
    // as "1|", is skipped and the search goes on.
    if (bar == std::string::npos || !ParseRank(range.substr(0, bar), from) || !ParseRank(range.substr(bar + 1), to))
      continue;
    // A matching bracket without a reward ends the search with "", which Claim reports as
    // NoReward.
    if (rank >= from && rank <= to) return r.value("reward", "");
  }
  return {};
}

}  // namespace orq_server
