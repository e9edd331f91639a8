/*
 * Folds batches of client events into per-day totals. The constructor creates the console_ tables
 * and carries older data over; Add then reads where the device stood, gathers one batch in memory
 * and writes the sums as upserts on the caller's connection. The totals add to what is stored, and
 * nothing here recognises an event already counted, so a batch must be added only once. Clear
 * empties the tables, after which Add treats a device as new again.
 */
#include "server/console/ConsoleSummary.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "server/console/ConsoleDay.h"
#include "server/db/Db.h"
#include "server/db/DbError.h"
#include "server/Ticks.h"

namespace orq_server {
namespace {

// The pointer refers into the event and lasts only as long as it does. Null means the parameter is
// missing; the first of several equal names wins.
const std::string* Param(const EventRecord& e, std::string_view name) {
  for (const auto& [k, v] : e.parameters) {
    if (k == name) return &v;
  }
  return nullptr;
}

// The whole text must be one integer: "12" is read, while "12.5", "12 " and a number too large for
// 64 bits give nothing.
std::optional<std::int64_t> Int(const std::string* text) {
  if (!text) return std::nullopt;
  std::int64_t v = 0;
  auto [p, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
  if (ec != std::errc() || p != text->data() + text->size()) return std::nullopt;
  return v;
}

std::optional<double> Number(const std::string* text) {
  if (!text || text->empty()) return std::nullopt;
  double v = 0;
  auto [p, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
  // from_chars also reads "inf" and "nan"; either would spoil a sum kept in the database, so only
  // finite values pass.
  if (ec != std::errc() || p != text->data() + text->size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Level status by name or by number, as clients send either.
int LevelStatus(const std::string* text) {
  if (!text) return -1;
  // The numbers index LevelCounts::outcome, so "win" and "1" both end up in outcome[1].
  static const std::map<std::string, int, std::less<>> kNames = {{"start", 0}, {"win", 1}, {"lose", 2}, {"quit", 3}};
  if (auto it = kNames.find(*text); it != kNames.end()) return it->second;
  const auto n = Int(text);
  // Anything outside 0 to 3 becomes -1, which keeps the caller from indexing past the four
  // counters.
  return n && *n >= 0 && *n <= 3 ? static_cast<int>(*n) : -1;
}

// What one batch adds to a day, not the stored total. A batch belongs to one device, so active and
// fresh are 0 or 1.
struct DayTotals {
  std::int64_t active = 0, fresh = 0, sessions = 0, playSeconds = 0, events = 0;
};
struct LevelCounts {
  std::int64_t outcome[4] = {0, 0, 0, 0};  // start, win, lose, quit
};

struct Amount {
  std::int64_t sum = 0, events = 0;
};
struct Revenue {
  std::int64_t impressions = 0;
  double value = 0;
};

using DayKey = std::pair<int, std::string>;
using ResourceKey = std::tuple<int, std::string, std::string, std::int64_t, std::string>;  // + currency, flow, source
using AdActionKey = std::tuple<int, std::string, std::string, std::string, std::int64_t>;  // + placement, type, action
using ImpressionKey = std::tuple<int, std::string, std::string, std::string, std::string>;  // + network, source, type

// A missing parameter becomes an empty string, because these texts are part of primary keys whose
// columns are NOT NULL.
std::string Text(const std::string* p) { return p ? *p : std::string(); }

using LevelKey = std::tuple<int, std::string, std::int64_t>;  // day, version, level
using BucketKey = std::tuple<int, std::string, std::int64_t, int>;

}  // namespace

ConsoleSummary::ConsoleSummary(Db& db) : db_(db) {
  // Written to be repeated at each start. The order matters: the reach table is filled from
  // console_devices, so both must exist first, and NOT EXISTS allows that only while the reach
  // table is empty.
  db_.CreateSchema({
      "CREATE TABLE IF NOT EXISTS console_devices ("
      " app_id TEXT NOT NULL, device_id TEXT NOT NULL, user_id TEXT NOT NULL,"
      " first_day BIGINT NOT NULL, last_day BIGINT NOT NULL, last_ticks BIGINT NOT NULL,"
      " max_level BIGINT NOT NULL, PRIMARY KEY (app_id, device_id))",
      "CREATE INDEX IF NOT EXISTS console_devices_by_last_day ON console_devices (last_day, app_id, max_level)",
      "CREATE TABLE IF NOT EXISTS console_reach_days ("
      " last_day BIGINT NOT NULL, app_id TEXT NOT NULL, max_level BIGINT NOT NULL, devices BIGINT NOT NULL,"
      " PRIMARY KEY (last_day, app_id, max_level))",
      // Databases kept from before the reach table: count it once from the devices.
      "INSERT INTO console_reach_days (last_day, app_id, max_level, devices)"
      " SELECT last_day, app_id, max_level, COUNT(*) FROM console_devices"
      " WHERE NOT EXISTS (SELECT 1 FROM console_reach_days) GROUP BY last_day, app_id, max_level",
      "CREATE TABLE IF NOT EXISTS console_device_days ("
      " day BIGINT NOT NULL, app_id TEXT NOT NULL, version TEXT NOT NULL, device_id TEXT NOT NULL,"
      " PRIMARY KEY (day, app_id, version, device_id))",
      "CREATE TABLE IF NOT EXISTS console_day_totals ("
      " day BIGINT NOT NULL, app_id TEXT NOT NULL, version TEXT NOT NULL,"
      " active_devices BIGINT NOT NULL, new_devices BIGINT NOT NULL, sessions BIGINT NOT NULL,"
      " play_seconds BIGINT NOT NULL, events BIGINT NOT NULL, PRIMARY KEY (day, app_id, version))",
      "CREATE TABLE IF NOT EXISTS console_level_days ("
      " day BIGINT NOT NULL, app_id TEXT NOT NULL, version TEXT NOT NULL, level BIGINT NOT NULL,"
      " starts BIGINT NOT NULL, wins BIGINT NOT NULL, losses BIGINT NOT NULL, quits BIGINT NOT NULL,"
      " PRIMARY KEY (day, app_id, version, level))",
      "CREATE TABLE IF NOT EXISTS console_level_times ("
      " day BIGINT NOT NULL, app_id TEXT NOT NULL, version TEXT NOT NULL, level BIGINT NOT NULL,"
      " histogram TEXT NOT NULL, PRIMARY KEY (day, app_id, version, level))",
      "CREATE TABLE IF NOT EXISTS console_resource_days ("
      " day BIGINT NOT NULL, app_id TEXT NOT NULL, version TEXT NOT NULL, currency TEXT NOT NULL,"
      " flow BIGINT NOT NULL, source TEXT NOT NULL, amount BIGINT NOT NULL, events BIGINT NOT NULL,"
      " PRIMARY KEY (day, app_id, version, currency, flow, source))",
      "CREATE TABLE IF NOT EXISTS console_ad_action_days ("
      " day BIGINT NOT NULL, app_id TEXT NOT NULL, version TEXT NOT NULL, placement TEXT NOT NULL,"
      " ad_type TEXT NOT NULL, action BIGINT NOT NULL, actions BIGINT NOT NULL,"
      " PRIMARY KEY (day, app_id, version, placement, ad_type, action))",
      "CREATE TABLE IF NOT EXISTS console_impression_days ("
      " day BIGINT NOT NULL, app_id TEXT NOT NULL, version TEXT NOT NULL, network TEXT NOT NULL,"
      " ad_source TEXT NOT NULL, ad_type TEXT NOT NULL, impressions BIGINT NOT NULL, revenue DOUBLE PRECISION NOT NULL,"
      " PRIMARY KEY (day, app_id, version, network, ad_source, ad_type))"});
  // Databases kept from before the histogram rows had one row per duration bucket.
  auto sql = db_.Connect();
  std::map<std::tuple<std::int64_t, std::string, std::string, std::int64_t>, Histogram> old;
  try {
    auto st = sql.Prepare("SELECT day, app_id, version, level, bucket, attempts FROM console_level_durations");
    while (st.Step()) {
      old[{st.ColumnInt64(0), st.ColumnText(1), st.ColumnText(2), st.ColumnInt64(3)}]
         [static_cast<int>(st.ColumnInt64(4))] += st.ColumnInt64(5);
    }
  } catch (const DbError&) {
    return;  // no such table: nothing to carry over
  }
  // Copying and dropping share one transaction, so the old rows go only together with the copies
  // made from them.
  sql.Transaction([&] {
    auto put = sql.Prepare(
        "INSERT INTO console_level_times (day, app_id, version, level, histogram) VALUES (?1, ?2, ?3, ?4, ?5)"
        " ON CONFLICT (day, app_id, version, level) DO NOTHING");
    for (const auto& [key, histogram] : old) {
      put.Reset();
      put.Bind(1, std::get<0>(key)).Bind(2, std::get<1>(key)).Bind(3, std::get<2>(key)).Bind(4, std::get<3>(key))
          .Bind(5, HistogramText(histogram)).Run();
    }
    // With the table gone, the SELECT above fails at the next start and the constructor returns
    // early, so this runs once.
    sql.Exec("DROP TABLE IF EXISTS console_level_durations");
  });
}

// Empties the rows but keeps the tables. A summary table added to the constructor has to be listed
// here too, or its old counts would remain.
void ConsoleSummary::Clear() {
  auto sql = db_.Connect();
  for (const char* statement : {"DELETE FROM console_devices", "DELETE FROM console_reach_days",
                                "DELETE FROM console_device_days",
                          "DELETE FROM console_day_totals", "DELETE FROM console_level_days",
                          "DELETE FROM console_level_times", "DELETE FROM console_resource_days",
                          "DELETE FROM console_ad_action_days", "DELETE FROM console_impression_days"}) {
    sql.Exec(statement);
  }
}

// Writes "bucket:count" pairs separated by blanks, so 3 attempts in bucket 65 become "65:3".
// Counts of zero or less are left out.
std::string ConsoleSummary::HistogramText(const Histogram& histogram) {
  std::string out;
  for (const auto& [bucket, n] : histogram) {
    if (n <= 0) continue;
    if (!out.empty()) out += ' ';
    out += std::to_string(bucket) + ':' + std::to_string(n);
  }
  return out;
}

// Adds to the histogram rather than replacing it: "0:2 65:1" read into one that holds 3 for bucket
// 65 leaves 2 for bucket 0 and 4 for bucket 65. A pair without a colon or a number is skipped.
void ConsoleSummary::AddHistogramText(std::string_view text, Histogram& histogram) {
  while (!text.empty()) {
    const auto end = std::min(text.find(' '), text.size());
    const std::string_view pair = text.substr(0, end);
    // Skips the blank as well; the last pair has none, so the length is capped at the end.
    text.remove_prefix(std::min(end + 1, text.size()));
    const auto colon = pair.find(':');
    if (colon == std::string_view::npos) continue;
    int bucket = 0;
    std::int64_t n = 0;
    const auto b = std::from_chars(pair.data(), pair.data() + colon, bucket);
    const auto c = std::from_chars(pair.data() + colon + 1, pair.data() + pair.size(), n);
    if (b.ec == std::errc() && c.ec == std::errc()) histogram[bucket] += n;
  }
}

int ConsoleSummary::DurationBucket(double seconds) {
  // Written as a negation so that NaN lands in bucket 0 too.
  if (!(seconds > 0)) return 0;
  // Coarser as levels grow longer: few rows per level and day, percentiles within a step.
  const auto s = std::min<std::int64_t>(std::llround(std::min(seconds, 1e9)), 1'000'000'000);
  // Rounds down to the step: 63 s gives 60, 318 s gives 315, 1000 s gives 960 and 4000 s gives
  // 3900. Each limit is a multiple of the next step, so buckets of neighbouring ranges do not
  // overlap.
  const std::int64_t step = s <= 60 ? 1 : s <= 300 ? 5 : s <= 900 ? 15 : s <= 3600 ? 60 : 300;
  return static_cast<int>(s / step * step);
}

// Counts one batch of one device. No transaction is opened here, so the caller decides whether the
// writes succeed or fail together. Events are taken in the order given, which matters for counting
// sessions.
void ConsoleSummary::Add(DbConnection& sql, const Session& session, std::int64_t receivedTicks,
                         const std::vector<EventRecord>& events) {
  if (events.empty()) return;
  const std::string& app = session.appId;
  const std::string& device = session.deviceId;

  // Where the device stood before this batch.
  std::optional<std::int64_t> lastTicks;
  std::int64_t maxLevel = 0;
  int firstDay = 0, lastDay = 0;
  {
    auto st = sql.Prepare(
        "SELECT last_ticks, max_level, first_day, last_day FROM console_devices WHERE app_id = ?1 AND device_id = ?2");
    st.Bind(1, app).Bind(2, device);
    if (st.Step()) {
      lastTicks = st.ColumnInt64(0);
      maxLevel = st.ColumnInt64(1);
      firstDay = static_cast<int>(st.ColumnInt64(2));
      lastDay = static_cast<int>(st.ColumnInt64(3));
    }
  }
  const bool isNew = !lastTicks;
  // Kept because the loop moves maxLevel and lastDay on, while the reach table needs the old cell.
  const std::int64_t maxLevelBefore = maxLevel;
  const int lastDayBefore = lastDay;
  // Filtered by the game's own version, as it logged in with it (events carry only the SDK's).
  std::string version;
  {
    auto st = sql.Prepare("SELECT version FROM users WHERE app_id = ?1 AND device_id = ?2");
    st.Bind(1, app).Bind(2, device);
    // Without a users row the version stays empty, and the batch is filed under that.
    if (st.Step()) version = st.ColumnText(0);
  }

  // One batch can cover several days, so each map has the day in its key.
  std::map<DayKey, DayTotals> days;
  std::map<LevelKey, LevelCounts> levels;
  std::map<BucketKey, std::int64_t> buckets;
  std::map<ResourceKey, Amount> resources;
  std::map<AdActionKey, std::int64_t> adActions;
  std::map<ImpressionKey, Revenue> impressions;
  std::int64_t latest = lastTicks.value_or(std::numeric_limits<std::int64_t>::min());
  for (const auto& e : events) {
    // The device's own (server-synchronised) time; the arrival time when it is missing or absurd.
    std::int64_t t = Int(Param(e, "utcTime")).value_or(receivedTicks);
    // More than a day (86,400 s) ahead of arrival or before 1970 counts as absurd. A far-future
    // time would otherwise become latest and hide the sessions that follow.
    if (t < Ticks::kUnixEpoch || t > receivedTicks + 86'400 * Ticks::kPerSecond) t = receivedTicks;
    const int day = ConsoleDay::FromTicks(t);
    DayTotals& totals = days[{day, version}];
    // Done before the event's own fields are checked, so an event skipped below still counts here
    // and may open a session.
    ++totals.events;
    // A session starts with a device's first event or after a gap longer than kSessionGapSeconds,
    // and counts on the day of that event. The test for the smallest value must come first, as
    // subtracting it would overflow. An event older than latest gives a negative gap and opens
    // none.
    if (latest == std::numeric_limits<std::int64_t>::min() || t - latest > kSessionGapSeconds * Ticks::kPerSecond) {
      ++totals.sessions;
    }
    // Moves only forward, so events out of order cannot make the next gap look longer.
    if (latest == std::numeric_limits<std::int64_t>::min() || t > latest) latest = t;
    // firstDay starts at 0, so the first event has to set it before the comparison can find an
    // earlier day. Known devices keep their stored first day.
    if (isNew && (&e == &events.front() || day < firstDay)) firstDay = day;
    lastDay = std::max(lastDay, day);

    if (e.eventName == "time_play_log") {
      // Whole seconds only: "90" adds 90, while "90.5" or a negative value adds nothing.
      if (auto d = Int(Param(e, "duration")); d && *d > 0) totals.playSeconds += *d;
    } else if (e.eventName == "level_log") {
      const auto level = Int(Param(e, "currentLevel"));
      const int status = LevelStatus(Param(e, "levelStatus"));
      if (!level || status < 0) continue;
      ++levels[{day, version, *level}].outcome[status];
      maxLevel = std::max(maxLevel, *level);
      // Starts are left out of the histogram. A duration of 0 counts in bucket 0, while a missing
      // one counts nowhere.
      if (status > 0) {
        if (auto d = Number(Param(e, "duration")); d && *d >= 0) ++buckets[{day, version, *level, DurationBucket(*d)}];
      }
    } else if (e.eventName == "resource_log") {
      const auto flow = Int(Param(e, "flowType"));
      const auto amount = Int(Param(e, "amount"));
      if (!flow || !amount) continue;
      Amount& a = resources[{day, version, Text(Param(e, "currency")), *flow, Text(Param(e, "source"))}];
      // Amounts keep their sign, so a negative one lowers the sum.
      a.sum += *amount;
      ++a.events;
    } else if (e.eventName == "ads_log") {
      const auto action = Int(Param(e, "actionType"));
      if (!action) continue;
      ++adActions[{day, version, Text(Param(e, "adWhere")), Text(Param(e, "adType")), *action}];
    } else if (e.eventName == "ad_impression_log") {
      Revenue& r = impressions[{day, version, Text(Param(e, "adPlatform")), Text(Param(e, "adSource")),
                                Text(Param(e, "adType"))}];
      ++r.impressions;
      // An impression with a missing, unreadable or non-positive value still counts, only without
      // revenue.
      if (auto v = Number(Param(e, "value")); v && *v > 0) r.value += *v;
    }
  }

  auto deviceDay = sql.Prepare(
      "INSERT INTO console_device_days (day, app_id, version, device_id) VALUES (?1, ?2, ?3, ?4)"
      " ON CONFLICT DO NOTHING RETURNING day");
  // RETURNING gives a row only when the insert took place, so active is 1 for the device's first
  // batch on that day and version and 0 for later ones. It has to be known before the totals are
  // written below.
  for (auto& [key, totals] : days) {
    deviceDay.Reset();
    deviceDay.Bind(1, static_cast<std::int64_t>(key.first)).Bind(2, app).Bind(3, key.second).Bind(4, device);
    if (deviceDay.Step()) {
      totals.active = 1;
      deviceDay.Run();
    }
  }
  if (isNew) {
    // Counted on its first day, under the version it first came with.
    auto it = days.lower_bound({firstDay, std::string()});
    if (it != days.end() && it->first.first == firstDay) it->second.fresh = 1;
  }

  // Adds to the stored row: 10 events there and 3 in this batch make 13.
  auto total = sql.Prepare(
      "INSERT INTO console_day_totals (day, app_id, version, active_devices, new_devices, sessions, play_seconds, events)"
      " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT (day, app_id, version) DO UPDATE SET"
      " active_devices = console_day_totals.active_devices + excluded.active_devices,"
      " new_devices = console_day_totals.new_devices + excluded.new_devices,"
      " sessions = console_day_totals.sessions + excluded.sessions,"
      " play_seconds = console_day_totals.play_seconds + excluded.play_seconds,"
      " events = console_day_totals.events + excluded.events");
  for (const auto& [key, t] : days) {
    total.Reset();
    total.Bind(1, static_cast<std::int64_t>(key.first)).Bind(2, app).Bind(3, key.second)
        .Bind(4, t.active).Bind(5, t.fresh).Bind(6, t.sessions).Bind(7, t.playSeconds).Bind(8, t.events)
        .Run();
  }

  auto level = sql.Prepare(
      "INSERT INTO console_level_days (day, app_id, version, level, starts, wins, losses, quits)"
      " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT (day, app_id, version, level) DO UPDATE SET"
      " starts = console_level_days.starts + excluded.starts, wins = console_level_days.wins + excluded.wins,"
      " losses = console_level_days.losses + excluded.losses, quits = console_level_days.quits + excluded.quits");
  for (const auto& [key, c] : levels) {
    level.Reset();
    // outcome[0] to outcome[3] must stay in the column order starts, wins, losses, quits.
    level.Bind(1, static_cast<std::int64_t>(std::get<0>(key))).Bind(2, app).Bind(3, std::get<1>(key))
        .Bind(4, std::get<2>(key)).Bind(5, c.outcome[0]).Bind(6, c.outcome[1]).Bind(7, c.outcome[2])
        .Bind(8, c.outcome[3]).Run();
  }

  // One histogram row per day, version and level: merged here, compare-and-swap so
  // that two workers adding to the same row at once (PostgreSQL) both count.
  std::map<LevelKey, Histogram> histograms;
  for (const auto& [key, n] : buckets) {
    histograms[{std::get<0>(key), std::get<1>(key), std::get<2>(key)}][std::get<3>(key)] += n;
  }
  auto ensure = sql.Prepare(
      "INSERT INTO console_level_times (day, app_id, version, level, histogram) VALUES (?1, ?2, ?3, ?4, '')"
      " ON CONFLICT (day, app_id, version, level) DO NOTHING");
  auto current = sql.Prepare(
      "SELECT histogram FROM console_level_times WHERE day = ?1 AND app_id = ?2 AND version = ?3 AND level = ?4");
  auto swap = sql.Prepare(
      "UPDATE console_level_times SET histogram = ?5"
      " WHERE day = ?1 AND app_id = ?2 AND version = ?3 AND level = ?4 AND histogram = ?6");
  for (const auto& [key, added] : histograms) {
    const auto day = static_cast<std::int64_t>(std::get<0>(key));
    // Repeats until a swap succeeds. Say the row holds "60:2" and 1 is added: the swap writes
    // "60:3" only if "60:2" is still there. If another worker has made it "60:5", no row matches,
    // and the next round reads that and writes "60:6".
    for (;;) {
      ensure.Reset();
      ensure.Bind(1, day).Bind(2, app).Bind(3, std::get<1>(key)).Bind(4, std::get<2>(key)).Run();
      current.Reset();
      current.Bind(1, day).Bind(2, app).Bind(3, std::get<1>(key)).Bind(4, std::get<2>(key));
      if (!current.Step()) continue;  // cleared meanwhile: made again above
      const std::string before = current.ColumnText(0);
      // A fresh copy each round, so a lost swap does not make this batch count twice.
      Histogram merged = added;
      AddHistogramText(before, merged);
      swap.Reset();
      swap.Bind(1, day).Bind(2, app).Bind(3, std::get<1>(key)).Bind(4, std::get<2>(key))
          .Bind(5, HistogramText(merged)).Bind(6, before).Run();
      if (swap.Changes() > 0) break;
    }
  }

  auto resource = sql.Prepare(
      "INSERT INTO console_resource_days (day, app_id, version, currency, flow, source, amount, events)"
      " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT (day, app_id, version, currency, flow, source)"
      " DO UPDATE SET amount = console_resource_days.amount + excluded.amount,"
      " events = console_resource_days.events + excluded.events");
  for (const auto& [key, a] : resources) {
    resource.Reset();
    resource.Bind(1, static_cast<std::int64_t>(std::get<0>(key))).Bind(2, app).Bind(3, std::get<1>(key))
        .Bind(4, std::get<2>(key)).Bind(5, std::get<3>(key)).Bind(6, std::get<4>(key)).Bind(7, a.sum)
        .Bind(8, a.events).Run();
  }
  auto adAction = sql.Prepare(
      "INSERT INTO console_ad_action_days (day, app_id, version, placement, ad_type, action, actions)"
      " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT (day, app_id, version, placement, ad_type, action)"
      " DO UPDATE SET actions = console_ad_action_days.actions + excluded.actions");
  for (const auto& [key, n] : adActions) {
    adAction.Reset();
    adAction.Bind(1, static_cast<std::int64_t>(std::get<0>(key))).Bind(2, app).Bind(3, std::get<1>(key))
        .Bind(4, std::get<2>(key)).Bind(5, std::get<3>(key)).Bind(6, std::get<4>(key)).Bind(7, n).Run();
  }
  auto impression = sql.Prepare(
      "INSERT INTO console_impression_days (day, app_id, version, network, ad_source, ad_type, impressions, revenue)"
      " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT (day, app_id, version, network, ad_source, ad_type)"
      " DO UPDATE SET impressions = console_impression_days.impressions + excluded.impressions,"
      " revenue = console_impression_days.revenue + excluded.revenue");
  for (const auto& [key, r] : impressions) {
    impression.Reset();
    impression.Bind(1, static_cast<std::int64_t>(std::get<0>(key))).Bind(2, app).Bind(3, std::get<1>(key))
        .Bind(4, std::get<2>(key)).Bind(5, std::get<3>(key)).Bind(6, std::get<4>(key)).Bind(7, r.impressions)
        .BindDouble(8, r.value).Run();
  }

  // The device moves from the cell of its old last day and furthest level to its new one.
  const std::int64_t oldMaxLevel = maxLevelBefore;
  // Each device is counted in one cell, so nothing is written while its cell stays the same. A
  // device going from day 100, level 5 to day 101, level 7 takes 1 from (100, 5) and adds 1 to
  // (101, 7).
  if (isNew || lastDay != lastDayBefore || maxLevel != oldMaxLevel) {
    if (!isNew) {
      sql.Prepare("UPDATE console_reach_days SET devices = devices - 1 WHERE last_day = ?1 AND app_id = ?2 AND max_level = ?3")
          .Bind(1, static_cast<std::int64_t>(lastDayBefore)).Bind(2, app).Bind(3, oldMaxLevel)
          .Run();
    }
    sql.Prepare(
           "INSERT INTO console_reach_days (last_day, app_id, max_level, devices) VALUES (?1, ?2, ?3, 1)"
           " ON CONFLICT (last_day, app_id, max_level) DO UPDATE SET devices = console_reach_days.devices + 1")
        .Bind(1, static_cast<std::int64_t>(lastDay)).Bind(2, app).Bind(3, maxLevel)
        .Run();
  }

  // first_day is set by the insert only, so later batches cannot move it. last_ticks carries
  // latest over to the next batch, where the gap to its first event decides whether a session goes
  // on.
  sql.Prepare(
         "INSERT INTO console_devices (app_id, device_id, user_id, first_day, last_day, last_ticks, max_level)"
         " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT (app_id, device_id) DO UPDATE SET"
         " user_id = excluded.user_id, last_day = excluded.last_day, last_ticks = excluded.last_ticks,"
         " max_level = excluded.max_level")
      .Bind(1, app).Bind(2, device).Bind(3, session.userId).Bind(4, static_cast<std::int64_t>(firstDay))
      .Bind(5, static_cast<std::int64_t>(lastDay)).Bind(6, latest).Bind(7, maxLevel)
      .Run();
}

}  // namespace orq_server
