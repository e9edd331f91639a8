// Times each console page's JSON API on a database filled with a realistic
// mix of SDK events (bench/console/fill-and-time runs it at 10 million events
// from 100,000 devices). Environment:
//   ORQ_CONSOLE_BENCH_DB       database file or postgresql:// URI (kept; filled only when it has no events)
//   ORQ_CONSOLE_BENCH_EVENTS   events to fill (default 200000)
//   ORQ_CONSOLE_BENCH_DEVICES  devices they come from (default 2000)
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <string>

#include "server/ConsolePassword.h"
#include "server/OrqServer.h"
#include "server/Ticks.h"

namespace {

using nlohmann::json;
using orq_server::OrqServer;
using orq_server::Ticks;

long long EnvNumber(const char* name, long long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoll(v) : fallback;
}

std::string Request(const std::string& method, const std::string& target, const std::string& headers,
                    const std::string& body = "") {
  return method + " " + target + " HTTP/1.1\r\nHost: bench\r\n" + headers +
         "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string BodyOf(const std::string& reply) {
  const auto p = reply.find("\r\n\r\n");
  return p == std::string::npos ? std::string() : reply.substr(p + 4);
}

// One device's play over the month: sessions of levels with their outcomes,
// coins earned and spent, ad placements and impressions, play time.
class DevicePlay {
 public:
  DevicePlay(std::mt19937_64& rng, std::int64_t monthStart) : rng_(rng), t_(monthStart) {
    t_ += Pick(0, 29) * 86'400 * Ticks::kPerSecond + Pick(0, 86'399) * Ticks::kPerSecond;
    skill_ = 0.45 + 0.4 * std::uniform_real_distribution<double>(0, 1)(rng_);
  }

  json Events(int count) {
    json out = json::array();
    while (static_cast<int>(out.size()) < count) {
      if (out.empty() || Pick(0, 9) == 0) {
        t_ += Pick(1, 48) * 3600 * Ticks::kPerSecond;  // a new session
        out.push_back(Event("time_play_log", {{"duration", std::to_string(Pick(60, 1800))}}));
        continue;
      }
      const int duration = Pick(20, 240);
      out.push_back(Level("start", 0));
      Advance(duration);
      const double roll = std::uniform_real_distribution<double>(0, 1)(rng_);
      if (roll < skill_) {
        out.push_back(Level("win", duration));
        out.push_back(Resource(1, "level_win", Pick(10, 50)));
        ++level_;
      } else if (roll < skill_ + (1 - skill_) * 0.75) {
        out.push_back(Level("lose", duration));
        out.push_back(AdAction("level_lose", "2", "1"));
        out.push_back(Impression());
      } else {
        out.push_back(Level("quit", duration / 2));
      }
      if (Pick(0, 5) == 0) out.push_back(Resource(2, Pick(0, 1) ? "booster" : "continue", Pick(20, 100)));
      if (Pick(0, 4) == 0) out.push_back(AdAction("level_end", "1", std::to_string(Pick(1, 3))));
      if (Pick(0, 7) == 0) out.push_back(Event("funnel_log", {{"funnelName", "tutorial"}, {"actionName", "step"}}));
    }
    out.erase(out.begin() + count, out.end());
    return out;
  }

 private:
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  void Advance(int seconds) { t_ += static_cast<std::int64_t>(seconds) * Ticks::kPerSecond; }
  json Event(const char* name, json params) {
    Advance(Pick(1, 5));
    json p = {{"utcTime", std::to_string(t_)}, {"sdkVersion", version_}};
    p.update(params);
    return {{"eventName", name}, {"parameters", p}};
  }
  json Level(const char* status, int duration) {
    return Event("level_log", {{"currentLevel", std::to_string(level_)}, {"levelStatus", status},
                               {"duration", std::to_string(duration)}, {"group", ""}, {"subGroup", ""},
                               {"userType", "0"}});
  }
  json Resource(int flow, const char* source, int amount) {
    return Event("resource_log", {{"targetLevel", std::to_string(level_)}, {"flowType", std::to_string(flow)},
                                  {"currency", "coin"}, {"source", source}, {"sourceDetail", ""},
                                  {"amount", std::to_string(amount)}, {"group", ""}, {"subGroup", ""},
                                  {"userType", "0"}});
  }
  json AdAction(const char* where, const char* type, const std::string& action) {
    return Event("ads_log", {{"targetLevel", std::to_string(level_)}, {"adType", type}, {"adWhere", where},
                             {"group", ""}, {"subGroup", ""}, {"userType", "0"}, {"actionType", action}});
  }
  json Impression() {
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
  std::string version_ = "1.1.6.0";
};

struct Fixture {
  std::unique_ptr<OrqServer> server;
  std::string cookie;
  std::string deviceQuery;
};

Fixture& Shared() {
  static Fixture f = [] {
    namespace fs = std::filesystem;
    const char* dbEnv = std::getenv("ORQ_CONSOLE_BENCH_DB");
    const std::string db = dbEnv && *dbEnv ? dbEnv : (fs::temp_directory_path() / "orq-console-bench.db").string();
    const long long events = EnvNumber("ORQ_CONSOLE_BENCH_EVENTS", 200'000);
    const long long devices = EnvNumber("ORQ_CONSOLE_BENCH_DEVICES", 2'000);
    orq_server::ServerOptions o;
    o.https = false;
    o.port = 0;
    o.dbFile = db;
    o.console = true;
    o.settings.consolePasswordHash = orq_server::ConsolePassword::Hash("bench", 1000);
    Fixture f;
    f.server = std::make_unique<OrqServer>(o);
    const std::string login = f.server->Answer(Request("POST", "/console/api/login", "", R"({"password":"bench"})"));
    const auto c = login.find("orq_console=");
    f.cookie = "Cookie: " + login.substr(c, login.find(';', c) - c) + "\r\n";
    f.deviceQuery = "q=device-" + std::to_string(devices / 2);
    const json overview = json::parse(BodyOf(f.server->Answer(Request("GET", "/console/api/overview", f.cookie))));
    if (overview.at("days").empty()) {
      const auto start = std::chrono::steady_clock::now();
      std::mt19937_64 rng(42);
      const std::int64_t monthStart = Ticks::Now() - 30ll * 86'400 * Ticks::kPerSecond;
      long long sent = 0;
      for (long long d = 0; d < devices; ++d) {
        const json login = {{"appId", "spire"}, {"deviceId", "device-" + std::to_string(d)}, {"version", "1.0.0"},
                            {"os", 1}, {"pkName", "com.example.spire"}, {"sdkVersion", "1.1.6.0"}};
        const json reply = json::parse(BodyOf(f.server->Answer(Request("POST", "/api/auth/login", "", login.dump()))));
        const std::string auth = "Authorization: Bearer " + reply.at("accessToken").get<std::string>() + "\r\n";
        DevicePlay play(rng, monthStart);
        long long mine = (events - sent) / (devices - d);
        while (mine > 0) {
          const int n = static_cast<int>(std::min<long long>(mine, 1000));
          f.server->Answer(Request("POST", "/api/analytic/log/eventbatch", auth, play.Events(n).dump()));
          mine -= n;
          sent += n;
        }
        if ((d + 1) % 10'000 == 0) {
          std::cerr << "filled " << sent << " events from " << d + 1 << " devices in "
                    << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() << " s\n";
        }
      }
      std::cerr << "filled " << sent << " events in "
                << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() << " s\n";
    }
    return f;
  }();
  return f;
}

void Page(benchmark::State& state, const std::string& target) {
  Fixture& f = Shared();
  const std::string request = Request("GET", target, f.cookie);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string reply = f.server->Answer(request);
    if (reply.rfind("HTTP/1.1 200", 0) != 0) {
      state.SkipWithError(reply.substr(0, 200).c_str());
      break;
    }
    bytes = reply.size();
  }
  state.counters["reply_bytes"] = static_cast<double>(bytes);
}

}  // namespace

BENCHMARK_CAPTURE(Page, overview, std::string("/console/api/overview"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Page, progression, std::string("/console/api/progression"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Page, economy, std::string("/console/api/economy"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Page, ads, std::string("/console/api/ads"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Page, choices, std::string("/console/api/choices"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Page, liveops, std::string("/console/api/liveops"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Page, audit, std::string("/console/api/audit"))->Unit(benchmark::kMillisecond);

// The player page's device is picked from the filled range.
static void PlayerPage(benchmark::State& state) { Page(state, "/console/api/player?" + Shared().deviceQuery); }
BENCHMARK(PlayerPage)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
