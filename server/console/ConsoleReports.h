#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace orq_server {

class Db;

// What the console's pages show, read from the summary tables (ConsoleSummary).
class ConsoleReports {
 public:
  // Empty app or version: all of them; days inclusive (ConsoleDay numbers).
  struct Filter {
    std::string app;
    std::string version;
    int fromDay = -1'000'000;
    int toDay = 1'000'000;
  };

  explicit ConsoleReports(Db& db) : db_(db) {}

  // {"days": [{"day", "activeDevices", "newDevices", "sessions", "playSeconds", "events"}...]}
  nlohmann::json Overview(const Filter& filter) const;
  // {"levels": [{"level", "starts", "wins", "losses", "quits", "winRate", "medianSeconds",
  //  "p90Seconds", "reached", "stoppedHere"}...], "stopLevel": level most devices got no further than}
  nlohmann::json Progression(const Filter& filter) const;
  // {"perDay": [{"day", "currency", "flow" ("earn"/"spend"/number), "amount"}...],
  //  "sources": [{"currency", "flow", "source", "amount", "events"}...] largest first}
  nlohmann::json Economy(const Filter& filter) const;
  // {"perDay": [{"day", "impressions", "revenue", "shows", "clicks"}...],
  //  "placements": [{"placement", "adType", "shows", "clicks", "views"}...],
  //  "networks": [{"network", "adSource", "adType", "impressions", "revenue"}...]}
  nlohmann::json Ads(const Filter& filter) const;
  // The apps and app versions seen, for the filters: [{"app", "version"}...]
  nlohmann::json Choices() const;

  // Nearest-rank percentile (0 < p <= 1) of a histogram sorted by value; 0 when empty.
  static int Percentile(const std::vector<std::pair<int, std::int64_t>>& histogram, double p);

 private:
  Db& db_;
};

}  // namespace orq_server
