#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "server/stores/SeedLoader.h"

namespace orq_server {

class ConsoleRoutes;
class Db;
class FaultInjector;

// The Live operations page: mail, seasons, timeline and progress events and
// in-house campaigns authored in the console. Items take the --seed format of
// their section (SeedLoader.h), so what a seed file can say the console can too.
//   GET  /console/api/liveops                  everything authored, by section
//   POST /console/api/liveops/save             {"section", "item"}: creates or replaces by id
//   POST /console/api/liveops/end              {"section", "id"}: a competition ends now
//   POST /console/api/liveops/media            {"name", "contentType", "base64"}
//   GET/POST /console/api/faults               fault rules (development servers only)
class ConsoleLiveOps {
 public:
  ConsoleLiveOps(Db& db, SeedLoader::Stores stores, FaultInjector& faults, bool faultsAllowed)
      : db_(db), stores_(stores), faults_(faults), faultsAllowed_(faultsAllowed) {}

  void Register(ConsoleRoutes& console);

  nlohmann::json List() const;
  // Throws std::invalid_argument on an unknown section or bad item; returns the item's id.
  std::string Save(const std::string& section, nlohmann::json item);
  void End(const std::string& section, const std::string& id);
  void PutMedia(const std::string& name, const std::string& contentType, const std::string& base64);

 private:
  Db& db_;
  SeedLoader::Stores stores_;
  FaultInjector& faults_;
  bool faultsAllowed_;
};

}  // namespace orq_server
