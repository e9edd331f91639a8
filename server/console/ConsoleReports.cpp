/*
 * Builds the console's report JSON from pre-aggregated daily tables. Each report opens its own
 * connection, runs grouped sums and shapes the rows, with no state kept between calls. Most
 * queries share one WHERE clause and its binding helper, so their parameter numbers must stay in
 * step. Progression and Ads merge several queries through an ordered map, which fills gaps with
 * zeros and fixes the output order.
 */
#include "server/console/ConsoleReports.h"

#include <cmath>
#include <map>

#include "server/console/ConsoleDay.h"
#include "server/console/ConsoleSummary.h"
#include "server/db/Db.h"

namespace orq_server {
namespace {

using nlohmann::json;

// The filter's bindings: ?1 from day, ?2 to day, ?3 app ('' any), ?4 version ('' any).
constexpr const char* kWhere =
    " WHERE day BETWEEN ?1 AND ?2 AND (?3 = '' OR app_id = ?3) AND (?4 = '' OR version = ?4)";

// Binds the four parameters of kWhere, so it fits only statements that contain that clause. Empty
// app or version text switches its condition off in the SQL itself.
void BindFilter(Statement& st, const ConsoleReports::Filter& f) {
  st.Bind(1, static_cast<std::int64_t>(f.fromDay))
      .Bind(2, static_cast<std::int64_t>(f.toDay))
      .Bind(3, f.app)
      .Bind(4, f.version);
}

}  // namespace

// With 3 entries at 10 and 1 at 20, total is 4. For p = 0.5 the rank is 2, and the running count
// reaches 3 at value 10, so the result is 10. For p = 0.9 the rank is ceil(3.6) = 4, which gives
// 20. The pairs must be sorted by value, since the running count depends on their order.
int ConsoleReports::Percentile(const std::vector<std::pair<int, std::int64_t>>& histogram, double p) {
  std::int64_t total = 0;
  for (const auto& [value, n] : histogram) total += n;
  if (total == 0) return 0;
  const auto rank = static_cast<std::int64_t>(std::ceil(p * static_cast<double>(total)));
  std::int64_t seen = 0;
  for (const auto& [value, n] : histogram) {
    seen += n;
    if (seen >= rank) return value;
  }
  // Reached only when the rank exceeds the total, as with p above 1. The vector cannot be empty
  // here because the total was not zero.
  return histogram.back().first;
}

json ConsoleReports::Overview(const Filter& filter) const {
  auto sql = db_.Connect();
  auto st = sql.Prepare(std::string("SELECT day, SUM(active_devices), SUM(new_devices), SUM(sessions),"
                                    " SUM(play_seconds), SUM(events) FROM console_day_totals") +
                        kWhere + " GROUP BY day ORDER BY day");
  BindFilter(st, filter);
  json days = json::array();
  // Days without stored rows are left out, not filled with zeros, so a caller drawing a time axis
  // has to allow for gaps.
  while (st.Step()) {
    days.push_back({{"day", ConsoleDay::ToText(static_cast<int>(st.ColumnInt64(0)))},
                    {"activeDevices", st.ColumnInt64(1)},
                    {"newDevices", st.ColumnInt64(2)},
                    {"sessions", st.ColumnInt64(3)},
                    {"playSeconds", st.ColumnInt64(4)},
                    {"events", st.ColumnInt64(5)}});
  }
  return {{"days", std::move(days)}};
}

// Three queries fill one row per level: outcome counts, play durations and the furthest level
// reached. A final pass in ascending level order derives the rates, percentiles and the reach
// funnel.
json ConsoleReports::Progression(const Filter& filter) const {
  struct Row {
    std::int64_t starts = 0, wins = 0, losses = 0, quits = 0, furthest = 0;
    std::vector<std::pair<int, std::int64_t>> durations;
  };
  // Ordered by level, which the running subtraction of reached relies on. A level found by only
  // one of the queries still gets a row, with zeros for the rest.
  std::map<std::int64_t, Row> rows;
  auto sql = db_.Connect();
  {
    auto st = sql.Prepare(std::string("SELECT level, SUM(starts), SUM(wins), SUM(losses), SUM(quits)"
                                      " FROM console_level_days") +
                          kWhere + " GROUP BY level");
    BindFilter(st, filter);
    while (st.Step()) {
      Row& r = rows[st.ColumnInt64(0)];
      r.starts = st.ColumnInt64(1);
      r.wins = st.ColumnInt64(2);
      r.losses = st.ColumnInt64(3);
      r.quits = st.ColumnInt64(4);
    }
  }
  {
    // A histogram row per day, version and level, merged here.
    std::map<std::int64_t, ConsoleSummary::Histogram> histograms;
    // There is no GROUP BY because histograms are stored as text that SQL cannot sum. Rows of the
    // same level are added together in memory.
    auto st = sql.Prepare(std::string("SELECT level, histogram FROM console_level_times") + kWhere);
    BindFilter(st, filter);
    while (st.Step()) ConsoleSummary::AddHistogramText(st.ColumnText(1), histograms[st.ColumnInt64(0)]);
    for (const auto& [level, histogram] : histograms) {
      // Copied into a flat list of value and count pairs, the form Percentile takes.
      rows[level].durations.assign(histogram.begin(), histogram.end());
    }
  }
  {
    // Devices seen in the range, by the furthest level they started (kept per app, not per version).
    auto st = sql.Prepare(
        "SELECT max_level, SUM(devices) FROM console_reach_days WHERE last_day BETWEEN ?1 AND ?2"
        " AND (?3 = '' OR app_id = ?3) AND max_level > 0 GROUP BY max_level HAVING SUM(devices) > 0");
    // This query has no ?4, so BindFilter does not fit and three values are bound by hand. Hence
    // reached, stoppedHere and stopLevel do not change with the version filter.
    st.Bind(1, static_cast<std::int64_t>(filter.fromDay))
        .Bind(2, static_cast<std::int64_t>(filter.toDay))
        .Bind(3, filter.app);
    while (st.Step()) rows[st.ColumnInt64(0)].furthest = st.ColumnInt64(1);
  }

  // Starts as the sum over all levels, because a device whose furthest level is 3 has also got as
  // far as levels 1 and 2.
  std::int64_t reached = 0;
  for (const auto& [level, r] : rows) reached += r.furthest;
  json levels = json::array();
  std::int64_t stopLevel = 0, stopCount = 0;
  for (const auto& [level, r] : rows) {
    // The win rate is taken over finished attempts, not starts, and is 0 when none finished. For
    // example, 6 wins, 3 losses and 1 quit give 0.6.
    const std::int64_t ended = r.wins + r.losses + r.quits;
    levels.push_back({{"level", level},
                      {"starts", r.starts},
                      {"wins", r.wins},
                      {"losses", r.losses},
                      {"quits", r.quits},
                      {"winRate", ended ? static_cast<double>(r.wins) / static_cast<double>(ended) : 0.0},
                      {"medianSeconds", Percentile(r.durations, 0.5)},
                      {"p90Seconds", Percentile(r.durations, 0.9)},
                      {"reached", reached},
                      {"stoppedHere", r.furthest}});
    // The strict comparison lets the lowest level win a tie. If no level has a count, stopLevel
    // stays 0.
    if (r.furthest > stopCount) {
      stopCount = r.furthest;
      stopLevel = level;
    }
    // Subtracted after the row is written, so each level still counts the devices that stopped
    // there. With 5, 3 and 2 devices stopping at levels 1, 2 and 3, reached reads 10, 5 and 2, and
    // stopLevel is 1.
    reached -= r.furthest;
  }
  return {{"levels", std::move(levels)}, {"stopLevel", stopLevel}};
}

json ConsoleReports::Economy(const Filter& filter) const {
  // Flow numbers other than 1 and 2 pass through as plain numbers, so they still show up in the
  // report. The explicit json return type is needed because the branches yield different types.
  auto flowName = [](std::int64_t flow) -> json {
    if (flow == 1) return "earn";
    if (flow == 2) return "spend";
    return flow;
  };
  auto sql = db_.Connect();
  json perDay = json::array();
  {
    auto st = sql.Prepare(std::string("SELECT day, currency, flow, SUM(amount) FROM console_resource_days") + kWhere +
                          " GROUP BY day, currency, flow ORDER BY day, currency, flow");
    BindFilter(st, filter);
    while (st.Step()) {
      perDay.push_back({{"day", ConsoleDay::ToText(static_cast<int>(st.ColumnInt64(0)))},
                        {"currency", st.ColumnText(1)},
                        {"flow", flowName(st.ColumnInt64(2))},
                        {"amount", st.ColumnInt64(3)}});
    }
  }
  json sources = json::array();
  {
    // Adds up the whole range per source, without the day, and repeats the grouping columns in the
    // ORDER BY so that equal amounts keep a stable order.
    auto st = sql.Prepare(std::string("SELECT currency, flow, source, SUM(amount), SUM(events) FROM console_resource_days") +
                          kWhere + " GROUP BY currency, flow, source ORDER BY SUM(amount) DESC, currency, flow, source");
    BindFilter(st, filter);
    while (st.Step()) {
      sources.push_back({{"currency", st.ColumnText(0)},
                         {"flow", flowName(st.ColumnInt64(1))},
                         {"source", st.ColumnText(2)},
                         {"amount", st.ColumnInt64(3)},
                         {"events", st.ColumnInt64(4)}});
    }
  }
  return {{"perDay", std::move(perDay)}, {"sources", std::move(sources)}};
}

json ConsoleReports::Ads(const Filter& filter) const {
  auto sql = db_.Connect();
  std::map<int, json> days;
  // Returns the day's row, creating it with zeros on first use. A day with impressions but no
  // shows or clicks, or the reverse, therefore still carries every field. References into a
  // std::map stay valid as more days are inserted.
  auto dayRow = [&](int day) -> json& {
    json& d = days[day];
    if (d.is_null()) {
      d = {{"day", ConsoleDay::ToText(day)}, {"impressions", 0}, {"revenue", 0.0}, {"shows", 0}, {"clicks", 0}};
    }
    return d;
  };
  {
    auto st = sql.Prepare(std::string("SELECT day, SUM(impressions), SUM(revenue) FROM console_impression_days") +
                          kWhere + " GROUP BY day");
    BindFilter(st, filter);
    while (st.Step()) {
      json& d = dayRow(static_cast<int>(st.ColumnInt64(0)));
      d["impressions"] = st.ColumnInt64(1);
      d["revenue"] = st.ColumnDouble(2);
    }
  }
  {
    // The extra AND can simply follow kWhere because the OR conditions in there are in
    // parentheses. Action 3 is left out here and appears only per placement, as views.
    auto st = sql.Prepare(std::string("SELECT day, action, SUM(actions) FROM console_ad_action_days") + kWhere +
                          " AND action IN (1, 2) GROUP BY day, action");
    BindFilter(st, filter);
    while (st.Step()) {
      // Plain assignment is enough, since the grouping gives at most one row per day and action.
      dayRow(static_cast<int>(st.ColumnInt64(0)))[st.ColumnInt64(1) == 1 ? "shows" : "clicks"] = st.ColumnInt64(2);
    }
  }
  json perDay = json::array();
  // Neither per-day query sorts its rows; the map's key order puts the days in sequence. The rows
  // are moved out, so days must not be read afterwards.
  for (auto& [day, row] : days) perDay.push_back(std::move(row));

  json placements = json::array();
  {
    // The CASE sums turn action rows into three columns, one result row per placement and ad type.
    // Actions outside 1 to 3 add nothing, but a placement that has only those is still listed with
    // zeros.
    auto st = sql.Prepare(std::string("SELECT placement, ad_type,"
                                      " SUM(CASE WHEN action = 1 THEN actions ELSE 0 END),"
                                      " SUM(CASE WHEN action = 2 THEN actions ELSE 0 END),"
                                      " SUM(CASE WHEN action = 3 THEN actions ELSE 0 END)"
                                      " FROM console_ad_action_days") +
                          kWhere + " GROUP BY placement, ad_type ORDER BY placement, ad_type");
    BindFilter(st, filter);
    while (st.Step()) {
      placements.push_back({{"placement", st.ColumnText(0)},
                            {"adType", st.ColumnText(1)},
                            {"shows", st.ColumnInt64(2)},
                            {"clicks", st.ColumnInt64(3)},
                            {"views", st.ColumnInt64(4)}});
    }
  }
  json networks = json::array();
  {
    auto st = sql.Prepare(std::string("SELECT network, ad_source, ad_type, SUM(impressions), SUM(revenue)"
                                      " FROM console_impression_days") +
                          kWhere + " GROUP BY network, ad_source, ad_type ORDER BY SUM(revenue) DESC, network, ad_source, ad_type");
    BindFilter(st, filter);
    while (st.Step()) {
      networks.push_back({{"network", st.ColumnText(0)},
                          {"adSource", st.ColumnText(1)},
                          {"adType", st.ColumnText(2)},
                          {"impressions", st.ColumnInt64(3)},
                          {"revenue", st.ColumnDouble(4)}});
    }
  }
  return {{"perDay", std::move(perDay)}, {"placements", std::move(placements)}, {"networks", std::move(networks)}};
}

json ConsoleReports::Choices() const {
  auto sql = db_.Connect();
  // Takes no filter, so the choices do not shrink when one is picked. Each app and version pair is
  // listed once.
  auto st = sql.Prepare("SELECT DISTINCT app_id, version FROM console_day_totals ORDER BY app_id, version");
  json out = json::array();
  while (st.Step()) out.push_back({{"app", st.ColumnText(0)}, {"version", st.ColumnText(1)}});
  return out;
}

}  // namespace orq_server
