// Times each console page's JSON API on a database filled with a realistic
// mix of SDK events (bench/console/fill-and-time runs it at 10 million events
// from 100,000 devices). Environment:
//   ORQ_CONSOLE_BENCH_DB       database file or postgresql:// URI (kept; filled only when it has no events)
//   ORQ_CONSOLE_BENCH_EVENTS   events to fill (default 200000)
//   ORQ_CONSOLE_BENCH_DEVICES  devices they come from (default 2000)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "server/console/ConsoleDay.h"
#include "server/console/ConsoleSignIn.h"
#include "server/console/ConsoleSummary.h"
#include "server/db/Db.h"
#include "server/stores/EventStore.h"
#include "server/OrqServer.h"
#include "server/Ticks.h"
#include "server/stores/UserStore.h"

namespace {

using orq_server::DbConnection;
using orq_server::EventRecord;
using orq_server::OrqServer;
using orq_server::Session;
using orq_server::Ticks;

// Unset and empty both give the fallback; text that doesn't start with a number gives 0, as atoll
// does.
long long EnvNumber(const char* name, long long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoll(v) : fallback;
}

// Builds the raw HTTP/1.1 text that OrqServer::Answer takes. The headers are pasted in as they
// are, so each must end with its own CRLF; an empty body still sends Content-Length: 0.
std::string Request(const std::string& method, const std::string& target, const std::string& headers,
                    const std::string& body = "") {
  return method + " " + target + " HTTP/1.1\r\nHost: bench\r\n" + headers +
         "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// One device's play over the month: sessions of levels with their outcomes,
// coins earned and spent, ad placements and impressions, play time.
class DevicePlay {
 public:
  // The first play falls on one of the first 20 days of the month, at a random second. The skill,
  // from 0.45 to 0.85, is the device's chance to win a level and stays the same throughout. The
  // generator is held by reference, so devices filled one after another continue a single random
  // sequence.
  DevicePlay(std::mt19937_64& rng, std::int64_t monthStart) : rng_(rng), t_(monthStart) {
    t_ += Pick(0, 19) * 86'400 * Ticks::kPerSecond + Pick(0, 86'399) * Ticks::kPerSecond;
    skill_ = 0.45 + 0.4 * std::uniform_real_distribution<double>(0, 1)(rng_);
  }

  // Returns exactly count events in time order. One pass of the loop can add several, so the list
  // may overshoot and is cut at the end.
  std::vector<EventRecord> Events(int count) {
    std::vector<EventRecord> out;
    while (static_cast<int>(out.size()) < count) {
      // A device's first event is always a session start; after that, one pass in ten on average
      // opens a new session instead of playing a level.
      if (out.empty() || Pick(0, 9) == 0) {
        t_ += Pick(1, 24) * 3600 * Ticks::kPerSecond;  // a new session
        out.push_back(Event("time_play_log", {{"duration", std::to_string(Pick(60, 1800))}}));
        continue;
      }
      const int duration = Pick(20, 240);
      out.push_back(Level("start", 0));
      Advance(duration);
      const double roll = std::uniform_real_distribution<double>(0, 1)(rng_);
      // One roll picks the outcome. With a skill of 0.6, rolls below 0.6 win, those below 0.6 +
      // 0.4 * 0.75 = 0.9 lose, and the remaining tenth quit.
      if (roll < skill_) {
        out.push_back(Level("win", duration));
        out.push_back(Resource(1, "level_win", Pick(10, 50)));
        // Raised only after the win and its coins are recorded, so both carry the level just won;
        // a lost or quit level is played again under the same number.
        ++level_;
      } else if (roll < skill_ + (1 - skill_) * 0.75) {
        out.push_back(Level("lose", duration));
        out.push_back(AdAction("level_lose", "2", "1"));
        out.push_back(Impression());
      } else {
        out.push_back(Level("quit", duration / 2));
      }
      // These extras follow any outcome: coins spent after one level in six, an ad action after
      // one in five and a funnel step after one in eight, on average.
      if (Pick(0, 5) == 0) out.push_back(Resource(2, Pick(0, 1) ? "booster" : "continue", Pick(20, 100)));
      if (Pick(0, 4) == 0) out.push_back(AdAction("level_end", "1", std::to_string(Pick(1, 3))));
      if (Pick(0, 7) == 0) out.push_back(Event("funnel_log", {{"funnelName", "tutorial"}, {"actionName", "step"}}));
    }
    // Drops the overshoot, so the last level may lack its outcome or its extras.
    out.resize(static_cast<std::size_t>(count));
    return out;
  }
  std::int64_t Latest() const { return t_; }

 private:
  using Params = std::vector<std::pair<std::string, std::string>>;
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  void Advance(int seconds) { t_ += static_cast<std::int64_t>(seconds) * Ticks::kPerSecond; }
  // Moves the clock 1 to 5 seconds before stamping, so no two events of a device share a time. The
  // common parameters come first and the caller's are moved in behind them, which fixes the
  // positions they are stored under.
  EventRecord Event(const char* name, Params params) {
    Advance(Pick(1, 5));
    EventRecord e{name, {{"utcTime", std::to_string(t_)}, {"sdkVersion", "1.1.6.0"}}};
    for (auto& p : params) e.parameters.push_back(std::move(p));
    return e;
  }
  EventRecord Level(const char* status, int duration) {
    return Event("level_log", {{"currentLevel", std::to_string(level_)}, {"levelStatus", status},
                               {"duration", std::to_string(duration)}, {"group", ""}, {"subGroup", ""},
                               {"userType", "0"}});
  }
  // The callers pass flow 1 for coins won and 2 for coins spent; the amount is positive both ways.
  EventRecord Resource(int flow, const char* source, int amount) {
    return Event("resource_log", {{"targetLevel", std::to_string(level_)}, {"flowType", std::to_string(flow)},
                                  {"currency", "coin"}, {"source", source}, {"sourceDetail", ""},
                                  {"amount", std::to_string(amount)}, {"group", ""}, {"subGroup", ""},
                                  {"userType", "0"}});
  }
  EventRecord AdAction(const char* where, const char* type, const std::string& action) {
    return Event("ads_log", {{"targetLevel", std::to_string(level_)}, {"adType", type}, {"adWhere", where},
                             {"group", ""}, {"subGroup", ""}, {"userType", "0"}, {"actionType", action}});
  }
  // The value runs from 0.001 to 0.030 and is written with six decimals, so a pick of 7 is stored
  // as 0.007000.
  EventRecord Impression() {
    static const char* kNetworks[] = {"Applovin", "Ironsource", "GoogleMobileAds"};
    return Event("ad_impression_log", {{"targetLevel", std::to_string(level_)}, {"adPlatform", kNetworks[Pick(0, 2)]},
                                       {"adSource", "network"}, {"adType", "videoReward"},
                                       {"value", std::to_string(0.001 * Pick(1, 30))}, {"group", ""},
                                       {"subGroup", ""}, {"userType", "0"}});
  }

  std::mt19937_64& rng_;
  std::int64_t t_;
  double skill_;
  int level_ = 1;
};

// MAX over an empty table still returns one row, holding NULL; that becomes 0, so the first id
// given out is 1.
std::int64_t MaxId(DbConnection& sql, const char* query) {
  auto st = sql.Prepare(query);
  return st.Step() && !st.ColumnIsNull(0) ? st.ColumnInt64(0) : 0;
}

// Fills the stores directly, many devices per transaction, with bulk row
// appends (COPY on PostgreSQL); the summary tables are kept by the server's
// own ConsoleSummary, batch by batch, as if the batches had arrived.
void Fill(const std::string& target, long long events, long long devices) {
  constexpr long long kDevicesPerTransaction = 500;
  constexpr int kEventsPerBatch = 50;  // a few SDK uploads per device
  const auto start = std::chrono::steady_clock::now();
  orq_server::Db db(target);
  orq_server::UserStore users(db);
  orq_server::EventStore store(db);
  orq_server::ConsoleSummary summary(db);
  auto sql = db.Connect();
  if (db.engine() == orq_server::Db::Engine::Sqlite) {
    // The indexes of a database of gigabytes in memory, not re-read page by page.
    sql.Exec("PRAGMA cache_size = -1048576");
    // SQLite then doesn't wait for the disk at each commit, which speeds up the load but leaves
    // the file exposed to a power loss while it runs.
    sql.Exec("PRAGMA synchronous = OFF");
  } else {
    // Rows are consistent by construction: no per-row foreign key checks while
    // loading (the throwaway cluster's user may do this).
    sql.Exec("SET session_replication_role = replica");
  }
  // New ids continue after the highest ones present, since the rows are appended with explicit
  // ids.
  std::int64_t batchId = MaxId(sql, "SELECT MAX(batch_id) FROM event_batches");
  std::int64_t eventId = MaxId(sql, "SELECT MAX(event_id) FROM events");
  // The fixed seed repeats the same choices from one fill to the next, while the times shift with
  // the current clock.
  std::mt19937_64 rng(42);
  const std::int64_t now = Ticks::Now();
  const std::int64_t monthStart = now - 30ll * 86'400 * Ticks::kPerSecond;
  long long sent = 0;
  for (long long first = 0; first < devices; first += kDevicesPerTransaction) {
    const long long last = std::min(devices, first + kDevicesPerTransaction);
    // Everything the body changes is local, including copies of the counters, so a second run
    // starts from the same ids and empty row lists. Only the generator moves on: a rerun draws
    // other events, but as many of them.
    sql.Transaction([&] {
      std::vector<std::string> userRows, batchRows, eventRows, paramRows;
      std::vector<std::pair<Session, std::vector<EventRecord>>> plays;
      long long mineSent = sent;
      std::int64_t nextBatch = batchId, nextEvent = eventId;
      for (long long d = first; d < last; ++d) {
        const Session session{"user-" + std::to_string(d), "spire", "device-" + std::to_string(d)};
        // Most devices on the current release, some still on the one before.
        const char* version = d % 10 < 7 ? "1.2.0" : "1.1.0";
        userRows.insert(userRows.end(), {session.userId, session.appId, session.deviceId, version, "1",
                                         "com.example.spire", "1.1.6.0", std::to_string(monthStart),
                                         std::to_string(now)});
        DevicePlay play(rng, monthStart);
        // Each device gets an even share of what is left, so rounding never loses events: 10
        // events over 3 devices give 10/3 = 3, 7/2 = 3 and 4/1 = 4.
        const long long mine = (events - mineSent) / (devices - d);
        plays.emplace_back(session, play.Events(static_cast<int>(mine)));
        mineSent += mine;
      }
      // The row lists are flat, and the number after the columns says how many values make one
      // row; it must match both the column list and the inserts above. Users go in before the
      // batches that name them, and below batches precede events and events their parameters.
      sql.Append("users", "user_id, app_id, device_id, version, os, pk_name, sdk_version, created_ticks, last_login_ticks",
                 9, userRows);
      for (auto& [session, all] : plays) {
        // Cuts the device's events into uploads: 120 events become batches of 50, 50 and 20, and a
        // device without events gets no batch.
        for (std::size_t from = 0; from < all.size(); from += kEventsPerBatch) {
          const std::size_t to = std::min(all.size(), from + kEventsPerBatch);
          std::vector<EventRecord> batch(all.begin() + static_cast<std::ptrdiff_t>(from),
                                         all.begin() + static_cast<std::ptrdiff_t>(to));
          ++nextBatch;
          batchRows.insert(batchRows.end(), {std::to_string(nextBatch), session.userId, session.deviceId,
                                             std::to_string(now), std::to_string(batch.size())});
          // Event ids run on across batches, while the position starts again at 0 in each batch,
          // as the parameter position does in each event.
          for (std::size_t i = 0; i < batch.size(); ++i) {
            ++nextEvent;
            eventRows.insert(eventRows.end(),
                             {std::to_string(nextEvent), std::to_string(nextBatch), std::to_string(i), batch[i].eventName});
            for (std::size_t p = 0; p < batch[i].parameters.size(); ++p) {
              paramRows.insert(paramRows.end(), {std::to_string(nextEvent), std::to_string(p),
                                                 batch[i].parameters[p].first, batch[i].parameters[p].second});
            }
          }
          // Runs on the same connection, inside the transaction, so the summary and the raw rows
          // are committed together. It gets the same receive time as the batch row.
          summary.Add(sql, session, now, batch);
        }
      }
      sql.Append("event_batches", "batch_id, user_id, device_id, received_ticks, event_count", 5, batchRows);
      sql.Append("events", "event_id, batch_id, position, event_name", 4, eventRows);
      sql.Append("event_parameters", "event_id, position, name, value", 4, paramRows);
      // Set only once the transaction's work is done (it may run again).
      batchId = nextBatch;
      eventId = nextEvent;
      sent = mineSent;
    });
    // With 500 devices per transaction this reports after every 20th one, and once more at the
    // end.
    if (last % 10'000 == 0 || last == devices) {
      std::cerr << "filled " << sent << " events from " << last << " devices in "
                << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() << " s\n";
    }
  }
  if (db.engine() == orq_server::Db::Engine::Postgres) {
    // Rows came with their own ids: later inserts continue after them.
    sql.Exec("SELECT setval(pg_get_serial_sequence('event_batches', 'batch_id'), (SELECT MAX(batch_id) FROM event_batches))");
    sql.Exec("SELECT setval(pg_get_serial_sequence('events', 'event_id'), (SELECT MAX(event_id) FROM events))");
    // Refreshes the planner's statistics after the bulk load, so the timed queries are not planned
    // on estimates for empty tables.
    sql.Exec("ANALYZE");
  }
}

// What the benchmarks share: the server, a complete Cookie header line including its CRLF, and the
// query text that selects one device.
struct Fixture {
  std::unique_ptr<OrqServer> server;
  std::string cookie;
  std::string deviceQuery;
};

// Built once, by the first benchmark that asks for it, and kept until the process ends. Callers
// fetch it before their timing loop, so neither the fill nor the sign-in is measured.
Fixture& Shared() {
  static Fixture f = [] {
    namespace fs = std::filesystem;
    const char* dbEnv = std::getenv("ORQ_CONSOLE_BENCH_DB");
    const std::string db = dbEnv && *dbEnv ? dbEnv : (fs::temp_directory_path() / "orq-console-bench.db").string();
    const long long events = EnvNumber("ORQ_CONSOLE_BENCH_EVENTS", 200'000);
    const long long devices = EnvNumber("ORQ_CONSOLE_BENCH_DEVICES", 2'000);
    bool empty = true;
    {
      orq_server::Db probe(db);
      orq_server::EventStore store(probe);
      auto sql = probe.Connect();
      // Any stored event counts as filled, so changing the event or device numbers has no effect
      // on a database that already has some. The block ends the probe's connection before the fill
      // or the server opens its own.
      empty = MaxId(sql, "SELECT MAX(event_id) FROM events") == 0;
    }
    if (empty) Fill(db, events, devices);
    orq_server::ServerOptions o;
    // Requests are handed to Answer as text within the process, so neither TLS nor a fixed port is
    // needed.
    o.https = false;
    o.port = 0;
    o.dbFile = db;
    o.console = true;
    // Must be the hash of the password posted in the sign-in below, or no session cookie comes
    // back.
    o.settings.consolePasswordHash = orq_server::ConsolePassword::Hash("bench", 1000);
    Fixture f;
    f.server = std::make_unique<OrqServer>(o);
    const std::string login = f.server->Answer(Request("POST", "/console/api/login", "", R"({"password":"bench"})"));
    const auto c = login.find("orq_console=");
    // Keeps the name and value up to the first semicolon: a reply with "orq_console=abc; Path=/"
    // gives "Cookie: orq_console=abc". Without the cookie in the reply, substr throws
    // std::out_of_range.
    f.cookie = "Cookie: " + login.substr(c, login.find(';', c) - c) + "\r\n";
    // Devices are numbered from 0, so the middle one exists: 2000 devices give device-1000. For a
    // database kept from an earlier run, the device count must be no larger than the one it was
    // filled with, or the number may lie outside its range.
    f.deviceQuery = "q=device-" + std::to_string(devices / 2);
    return f;
  }();
  return f;
}

// The day seven days before today, as text for the from filter.
std::string LastWeek() { return orq_server::ConsoleDay::ToText(orq_server::ConsoleDay::FromTicks(Ticks::Now()) - 7); }

// Times one GET of the target as a signed-in user. The request text is built once outside the
// loop, so only the server's answer and the status check are measured.
void Page(benchmark::State& state, const std::string& target) {
  Fixture& f = Shared();
  const std::string request = Request("GET", target, f.cookie);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string reply = f.server->Answer(request);
    // Matches only at position 0, so this is a starts-with test. An error page would give a
    // meaningless time, so the benchmark is marked as failed with the start of the reply, and the
    // loop must be left at once.
    if (reply.rfind("HTTP/1.1 200", 0) != 0) {
      state.SkipWithError(reply.substr(0, 200).c_str());
      break;
    }
    bytes = reply.size();
  }
  // The size of the last reply, shown beside the time so that a faster page can be told from one
  // that merely returns less.
  state.counters["reply_bytes"] = static_cast<double>(bytes);
}

}  // namespace

BENCHMARK_CAPTURE(Page, overview, std::string("/console/api/overview"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Page, progression, std::string("/console/api/progression"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Page, economy, std::string("/console/api/economy"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Page, ads, std::string("/console/api/ads"))->Unit(benchmark::kMillisecond);
// The filters of the report pages: one app version, the last week.
BENCHMARK_CAPTURE(Page, progression_by_version, std::string("/console/api/progression?app=spire&version=1.1.0"))
    ->Unit(benchmark::kMillisecond);
// The macro wraps its arguments in a lambda, so LastWeek is worked out when the benchmark runs,
// not when it is registered.
BENCHMARK_CAPTURE(Page, economy_last_week, std::string("/console/api/economy?from=") + LastWeek())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Page, choices, std::string("/console/api/choices"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Page, liveops, std::string("/console/api/liveops"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Page, audit, std::string("/console/api/audit"))->Unit(benchmark::kMillisecond);

// The player page's device is picked from the filled range.
static void PlayerPage(benchmark::State& state) { Page(state, "/console/api/player?" + Shared().deviceQuery); }
// Registered without the capture macro because its target is known only once the shared fixture
// exists.
BENCHMARK(PlayerPage)->Unit(benchmark::kMillisecond);

// Supplies main with the library's usual flags. The database is touched only when a benchmark body
// runs, so listing the benchmarks fills nothing.
BENCHMARK_MAIN();
