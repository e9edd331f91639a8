#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "server/stores/EventStore.h"
#include "server/stores/Identity.h"

namespace orq_server {

class Db;
class DbConnection;

// The console's summary tables, brought up to date as each batch is stored,
// so its pages read a few indexed rows per day instead of every event.
//   console_devices      one row per app and device: first day, last event, furthest level
//   console_reach_days   devices per last day, app and furthest level (where players stop)
//   console_device_days  which devices were active on a day (for counting them once)
//   console_day_totals   per day, app and app version (the game's, from its login): active and new devices, sessions, play time
//   console_level_days   per day, app, version and level: starts, wins, losses, quits
//   console_level_times  the same keys: the histogram of ended levels' durations (for percentiles)
//   console_resource_days    per day, app, version, currency, flow and source: amount, events
//   console_ad_action_days   per day, app, version, placement, ad type and action: count
//   console_impression_days  per day, app, version, network, ad source and ad type: impressions, revenue
class ConsoleSummary {
 public:
  // Events of one device further apart than this start a new session.
  static constexpr std::int64_t kSessionGapSeconds = 30 * 60;

  explicit ConsoleSummary(Db& db);
  // Inside the storing transaction on `sql` (EventStore's observer).
  void Add(DbConnection& sql, const Session& session, std::int64_t receivedTicks, const std::vector<EventRecord>& events);
  void Clear();

  // Attempts per duration bucket, as console_level_times keeps it: "bucket:count bucket:count".
  using Histogram = std::map<int, std::int64_t>;
  static std::string HistogramText(const Histogram& histogram);
  // Adds the counts of `text` (malformed pairs are skipped).
  static void AddHistogramText(std::string_view text, Histogram& histogram);

  // Seconds exact to a minute, then in 5 s steps to 5 minutes, 15 s to 15, minutes to an hour, then 5 minutes.
  static int DurationBucket(double seconds);

 private:
  Db& db_;
};

}  // namespace orq_server
