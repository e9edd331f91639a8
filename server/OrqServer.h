#pragma once

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "server/stores/AdsStore.h"
#include "server/stores/BugReportStore.h"
#include "server/stores/EventStore.h"
#include "server/stores/MailStore.h"
#include "server/ServerOptions.h"

namespace orq_server {

// The reference backend as an object: tests and the orq-server program start
// it on a port, it serves from background threads until stopped.
class OrqServer {
 public:
  // Opens the database and the request log, reads the fault and seed files;
  // throws std::runtime_error when one of them fails.
  explicit OrqServer(ServerOptions options);
  ~OrqServer();  // stops
  OrqServer(const OrqServer&) = delete;
  OrqServer& operator=(const OrqServer&) = delete;

  // Binds and serves on a background thread; returns once requests are accepted.
  // Throws std::runtime_error (bad certificate, port in use). Call at most once.
  void Start();
  // Ends the service: pending injected delays are cut short, requests being
  // answered finish, every connection closes, the log is flushed.
  void Stop();
  // The raw HTTP reply to one raw HTTP request, answered in memory by the same
  // routes (no socket, no Start needed); the caller counts as loopback.
  std::string Answer(std::string_view request);

  int Port() const;
  // "https://127.0.0.1:PORT" (or http://...).
  std::string BaseUrl() const;

  // The same JSON as --faults and POST /__admin/faults; throws std::invalid_argument.
  void SetFaults(const std::string& jsonText);
  void ClearFaults();
  std::string FaultsJson() const;

  // Request log lines, oldest first (admin requests are not logged).
  std::vector<std::string> RequestLogLines() const;
  std::vector<StoredEvent> StoredEvents() const;
  // Clears faults, the in-memory request log and the stored events.
  void Reset();

  // Adds development data (the --seed format, see SeedLoader.h); media files
  // are read relative to baseDir. Throws std::runtime_error on bad data.
  void ApplySeed(const std::string& jsonText, const std::string& baseDir = "");
  std::vector<BugReportStore::Report> BugReports() const;
  std::vector<AdsStore::Interaction> AdInteractions() const;
  std::vector<MailStore::Mail> MailsOf(const std::string& userId) const;
  std::vector<std::string> ReferrersOf(const std::string& userId) const;  // oldest first

  const ServerSettings& Settings() const;
  const nlohmann::json& Seed() const;  // null without --seed

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace orq_server
