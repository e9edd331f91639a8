/*
 * Joins the database, stores, routes, console and HTTP server into one object that can be started
 * and stopped. Constructing it opens the stores and loads the fault and seed files, while the HTTP
 * side is built later, by whichever of Start or Answer comes first. Start binds the port and runs
 * the accept loop on its own thread; Stop ends that thread and then the connections. Requests pass
 * through the router to the route modules, and a post-routing handler logs them before the reply
 * leaves. The remaining methods mostly forward to a store, the fault injector or the log.
 */
#include "server/OrqServer.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>
#include <chrono>
#include <iostream>
#include <stdexcept>
#include <thread>

#include "server/routes/AdminRoutes.h"
#include "server/routes/AdsRoutes.h"
#include "server/stores/AdsStore.h"
#include "server/routes/AppRoutes.h"
#include "server/stores/AppUpdateStore.h"
#include "server/routes/AuthRoutes.h"
#include "server/stores/BugReportStore.h"
#include "server/routes/BugRoutes.h"
#include "server/stores/CompetitionStore.h"
#include "server/routes/ConfigRoutes.h"
#include "server/net/ConnectionDropper.h"
#include "server/console/ConsoleLiveOps.h"
#include "server/console/ConsoleSignIn.h"
#include "server/console/ConsolePlayers.h"
#include "server/console/ConsoleReportRoutes.h"
#include "server/console/ConsoleReports.h"
#include "server/console/ConsoleSummary.h"
#include "server/console/ConsoleRoutes.h"
#include "server/db/Db.h"
#include "server/routes/EventRoutes.h"
#include "server/stores/EventStore.h"
#include "server/net/FaultInjector.h"
#include "server/net/GatedServer.h"
#include "server/routes/LeaderboardRoutes.h"
#include "server/routes/MailRoutes.h"
#include "server/stores/MailStore.h"
#include "server/routes/RankingRoutes.h"
#include "server/routes/Reply.h"
#include "server/net/RequestLog.h"
#include "server/routes/Router.h"
#include "server/stores/SeedLoader.h"
#include "server/routes/SendyRoutes.h"
#include "server/stores/SendyStore.h"
#include "server/TextFile.h"
#include "server/routes/TimeRoutes.h"
#include "server/stores/TokenStore.h"
#include "server/stores/UserProfileStore.h"
#include "server/routes/UserRoutes.h"
#include "server/stores/UserStore.h"
#include "server/WebFiles.h"

namespace orq_server {
namespace {

// Requests under this prefix are left out of the request log by the post-routing handler in
// Configure.
constexpr const char* kAdminPrefix = "/__admin";
// Console requests carry the operator's password and cookie: never logged.
constexpr const char* kConsolePrefix = "/console";

#ifndef ORQ_CHART_JS
// The build can define ORQ_CHART_JS to use another location.
#define ORQ_CHART_JS "/usr/share/javascript/chart.js/chart.min.js"
#endif

// The hash from --console-password-file, else from the settings; a console
// without one is refused (there is no built-in password).
std::string ConsolePasswordHash(const ServerOptions& o) {
  // A named password file replaces the setting completely: if it is empty, the result is an error
  // and not a return to the setting. Line ends and spaces are cut from the end only, so "abc\r\n"
  // becomes "abc".
  std::string hash = o.settings.consolePasswordHash;
  if (!o.consolePasswordFile.empty()) {
    hash = TextFile::Read(o.consolePasswordFile);
    while (!hash.empty() && (hash.back() == '\n' || hash.back() == '\r' || hash.back() == ' ')) hash.pop_back();
  }
  if (hash.empty()) {
    throw std::runtime_error(
        "--console needs a password: --console-password-file FILE or the consolePasswordHash setting"
        " (make the hash with --hash-console-password)");
  }
  if (!ConsolePassword::IsWellFormed(hash)) {
    throw std::runtime_error("the console password hash is not in the form --hash-console-password prints");
  }
  return hash;
}

// Short texts for error replies that have no body yet; a status outside this list gets "Error".
const char* StatusText(int status) {
  switch (status) {
    case 400:
      return "Bad Request";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 413:
      return "Payload Too Large";
    case 414:
      return "URI Too Long";
    default:
      return "Error";
  }
}

// Only the file size comes from the options; the other limits keep their defaults.
RequestLog::Limits LogLimits(const ServerOptions& o) {
  RequestLog::Limits limits;
  limits.fileBytes = static_cast<std::uint64_t>(o.requestLogMaxBytes);
  return limits;
}

}  // namespace

// The order of the members matters. They are constructed from top to bottom, so options must
// precede db, which reads dbFile, and db must precede the stores built on it. Destruction runs the
// other way: the modules, console objects and router go before the gate that owns the HTTP server,
// and before the stores they were given.
struct OrqServer::Impl {
  explicit Impl(ServerOptions o)
      : options(std::move(o)),
        db(options.dbFile),
        users(db),
        tokens(db),
        events(db),
        summary(db),
        reports(db),
        profiles(db),
        updates(db),
        bugs(db),
        sendy(db),
        competitions(db),
        mails(db),
        ads(db),
        requestLog(options.requestLogFile, LogLimits(options)),
        players(db, requestLog) {
    // Checked during construction, so a missing or malformed hash stops the server before a port
    // is opened.
    if (options.console) consolePasswordHash = ConsolePasswordHash(options);
    // Passes stored event batches on to the console summary, using the connection the event store
    // supplies. The lambda keeps this, which stays valid because Impl lives on the heap and is not
    // moved.
    events.SetObserver([this](DbConnection& sql, const Session& session, std::int64_t ticks,
                              const std::vector<EventRecord>& batch) { summary.Add(sql, session, ticks, batch); });
    if (!options.faultsFile.empty()) {
      try {
        faults.SetFromJson(TextFile::Read(options.faultsFile));
      } catch (const std::invalid_argument& e) {
        // std::invalid_argument is not a std::runtime_error, so it is converted to the type the
        // constructor promises, with the file name added.
        throw std::runtime_error(options.faultsFile + ": " + e.what());
      }
    }
    if (!options.seedFile.empty()) {
      // Parsing with exceptions off gives a discarded value for bad JSON, which the next line
      // turns into an error naming the file.
      seed = nlohmann::json::parse(TextFile::Read(options.seedFile), nullptr, false);
      if (seed.is_discarded()) throw std::runtime_error(options.seedFile + ": not JSON");
      try {
        // Media paths count from the folder of the seed file: "data/seed.json" gives "data".
        ApplySeed(seed, std::filesystem::path(options.seedFile).parent_path().string());
      } catch (const std::runtime_error& e) {
        throw std::runtime_error(options.seedFile + ": " + e.what());
      }
    }
  }

  void Build();  // the server, its routes and handlers
  void Configure();
  void ApplySeed(const nlohmann::json& data, const std::string& baseDir) {
    SeedLoader::Apply(data, baseDir, {updates, competitions, profiles, mails, ads, sendy});
  }
  std::string Base() const {
    return std::string(options.https ? "https://" : "http://") + options.host + ":" + std::to_string(port);
  }

  ServerOptions options;
  Db db;
  UserStore users;
  TokenStore tokens;
  EventStore events;
  ConsoleSummary summary;
  ConsoleReports reports;
  UserProfileStore profiles;
  AppUpdateStore updates;
  BugReportStore bugs;
  SendyStore sendy;
  CompetitionStore competitions;
  MailStore mails;
  AdsStore ads;
  RequestLog requestLog;
  ConsolePlayers players;
  FaultInjector faults;
  nlohmann::json seed;
  // Null until Build has run; Start and Answer test it to decide whether to build.
  std::unique_ptr<ServerGate> gate;
  httplib::Server* http = nullptr;  // the gate's server
  std::unique_ptr<Router> router;
  std::string consolePasswordHash;
  std::unique_ptr<ConsoleRoutes> console;
  std::unique_ptr<ConsoleLiveOps> liveOps;
  std::vector<std::unique_ptr<RouteModule>> modules;
  std::thread thread;
  int port = 0;
  // Set after a successful bind and not cleared by Stop, so a stopped server cannot be started
  // again.
  bool started = false;
};

// Needs http to be set, and runs before the server listens, so handlers and routes are in place
// for the first request.
void OrqServer::Impl::Configure() {
  http->set_payload_max_length(options.settings.maxBodyBytes);
  // A reply leaves as headers then body: without this the second write waits
  // for the client's delayed ACK on keep-alive connections.
  http->set_tcp_nodelay(true);
  // Fills in error replies that have no body, for example "Not Found" for an unknown path. A reply
  // that a route has already written is left as it is.
  http->set_error_handler(httplib::Server::HandlerWithResponse(
      [](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        Reply::Error(res, res.status, StatusText(res.status));
        return httplib::Server::HandlerResponse::Handled;
      }));
  // The client gets a fixed text; the exception's own message is not put in the reply.
  http->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    Reply::Error(res, 500, "Internal server error");
  });
  // Logged before the reply goes out, so a client that got its answer finds its line.
  http->set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    // The marker is an internal signal carried as a response header. It is read first and then
    // erased, so that it does not go out with the reply.
    const bool dropped = res.has_header(Router::kDropMarker);
    res.headers.erase(Router::kDropMarker);
    // rfind with position 0 matches only at the start of the path: "/console/login" is skipped,
    // while "/api/console" is logged.
    if (req.path.rfind(kAdminPrefix, 0) != 0 && req.path.rfind(kConsolePrefix, 0) != 0) {
      // A dropped connection gets no reply at all; 0 says so, as clients report it.
      requestLog.Append(req, dropped ? 0 : res.status);
    }
    // Comes after the logging, so a dropped request still leaves its line.
    if (dropped) ConnectionDropper::Drop(req);
  });

  router = std::make_unique<Router>(*http, tokens, faults);
  modules.push_back(std::make_unique<ConfigRoutes>(options.settings));
  modules.push_back(std::make_unique<AuthRoutes>(options.settings, users, tokens));
  modules.push_back(std::make_unique<TimeRoutes>());
  modules.push_back(std::make_unique<EventRoutes>(options.settings, events));
  // A function and not a string, because the routes are built before the port is bound. Calling it
  // later gives the address with the real port.
  auto base = [this] { return Base(); };
  modules.push_back(std::make_unique<UserRoutes>(profiles, base));
  modules.push_back(std::make_unique<AppRoutes>(updates));
  modules.push_back(std::make_unique<BugRoutes>(bugs));
  modules.push_back(std::make_unique<SendyRoutes>(sendy));
  modules.push_back(std::make_unique<LeaderboardRoutes>(options.settings, competitions, profiles));
  modules.push_back(std::make_unique<RankingRoutes>(options.settings, competitions, profiles));
  modules.push_back(std::make_unique<MailRoutes>(mails));
  modules.push_back(std::make_unique<AdsRoutes>(ads, base));
  // Without the admin option these endpoints are not registered at all.
  if (options.admin) modules.push_back(std::make_unique<AdminRoutes>(faults, requestLog, events));
  for (auto& m : modules) m->Register(*router);
  if (!options.webDir.empty()) WebFiles::Mount(*http, options.webDir, options.webIsolated);
  if (options.console) {
    ConsoleRoutes::Config config;
    config.passwordHash = consolePasswordHash;
    config.anyAddress = options.consoleAnyAddress;
    // Browsers generally do not send Secure cookies over plain HTTP, so the flag follows the https
    // option.
    config.secureCookie = options.https;
    config.pagesDir = options.consolePagesDir;
    config.chartJsFile = ORQ_CHART_JS;
    console = std::make_unique<ConsoleRoutes>(*http, db, std::move(config));
    ConsoleReportRoutes::Register(*console, reports, players);
    // Fault rules are for development servers: the admin endpoints or environment 1.
    liveOps = std::make_unique<ConsoleLiveOps>(db, SeedLoader::Stores{updates, competitions, profiles, mails, ads, sendy},
                                               faults, options.admin || options.settings.environment == 1);
    liveOps->Register(*console);
  }
}

OrqServer::OrqServer(ServerOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

// Stop has to join the thread before the members go: destroying a joinable std::thread ends the
// process.
OrqServer::~OrqServer() { Stop(); }

// Creates the TLS or plain server behind the common gate type, then configures it.
void OrqServer::Impl::Build() {
  const ConnectionLimits& limits = options.connections;
  if (options.https) {
    auto tls = std::make_unique<GatedServer<httplib::SSLServer>>(limits, options.certFile.c_str(),
                                                                 options.keyFile.c_str());
    // Checked while the concrete type is still at hand, before the pointer moves into gate. A
    // certificate or key that cannot be loaded is reported here.
    if (!tls->is_valid()) {
      throw std::runtime_error("cannot load certificate " + options.certFile + " / key " + options.keyFile);
    }
    gate = std::move(tls);
  } else {
    gate = std::make_unique<GatedServer<httplib::Server>>(limits);
  }
  http = &gate->Http();
  Configure();
}

void OrqServer::Start() {
  Impl& d = *impl_;
  if (d.started) throw std::runtime_error("OrqServer already started");
  // A client that hangs up mid-reply must not kill the process (TLS writes raise SIGPIPE).
  std::signal(SIGPIPE, SIG_IGN);
  // An earlier Answer may have built the server already; then the same routes are used.
  if (!d.gate) d.Build();

  // Port 0 lets the system choose a free port, and d.port keeps the result for Port and BaseUrl.
  // Binding happens on the calling thread, so a port in use is thrown to the caller and not lost
  // in the background thread.
  if (d.options.port == 0) {
    d.port = d.http->bind_to_any_port(d.options.host);
    if (d.port <= 0) throw std::runtime_error("cannot bind to " + d.options.host);
  } else {
    if (!d.http->bind_to_port(d.options.host, d.options.port)) {
      throw std::runtime_error("cannot bind to " + d.options.host + ":" + std::to_string(d.options.port));
    }
    d.port = d.options.port;
  }
  d.started = true;
  d.gate->StartConnections();
  d.thread = std::thread([&d] { d.http->listen_after_bind(); });
  // stop() is ignored until the accept loop runs, so wait for it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!d.http->is_running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// The order matters. Injected delays are cancelled first, so that requests held in them do not
// hold up the shutdown; then the accept loop is stopped and joined, the connections are closed,
// and the log is flushed last to include their lines. The checks on http, thread and gate allow a
// call without Start, and the destructor's call after an explicit one.
void OrqServer::Stop() {
  Impl& d = *impl_;
  d.faults.Cancel();
  if (d.http) d.http->stop();
  if (d.thread.joinable()) d.thread.join();
  if (d.gate) d.gate->StopConnections();
  d.requestLog.Flush();
}

// Builds the server on first use but binds nothing, so without Start the base address still has
// port 0.
std::string OrqServer::Answer(std::string_view request) {
  if (!impl_->gate) impl_->Build();
  return impl_->gate->Answer(request);
}

int OrqServer::Port() const { return impl_->port; }

std::string OrqServer::BaseUrl() const { return impl_->Base(); }

// Adds to the stores only. Seed() keeps returning the content of the seed file given at
// construction.
void OrqServer::ApplySeed(const std::string& jsonText, const std::string& baseDir) {
  const auto data = nlohmann::json::parse(jsonText, nullptr, false);
  if (data.is_discarded()) throw std::runtime_error("seed data is not JSON");
  impl_->ApplySeed(data, baseDir);
}

std::vector<BugReportStore::Report> OrqServer::BugReports() const { return impl_->bugs.All(); }
std::vector<AdsStore::Interaction> OrqServer::AdInteractions() const { return impl_->ads.Interactions(); }
std::vector<MailStore::Mail> OrqServer::MailsOf(const std::string& userId) const {
  return impl_->mails.AllOf(userId);
}
std::vector<std::string> OrqServer::ReferrersOf(const std::string& userId) const {
  return impl_->profiles.Referrers(userId);
}

void OrqServer::SetFaults(const std::string& jsonText) { impl_->faults.SetFromJson(jsonText); }
void OrqServer::ClearFaults() { impl_->faults.Clear(); }
std::string OrqServer::FaultsJson() const { return impl_->faults.ToJsonText(); }
std::vector<std::string> OrqServer::RequestLogLines() const { return impl_->requestLog.Lines(); }
std::vector<StoredEvent> OrqServer::StoredEvents() const { return impl_->events.All(); }

// The summary is built from the event batches, so it is cleared with them; otherwise it would
// still count removed events. Users, mails, ads and the other stores keep their data.
void OrqServer::Reset() {
  impl_->faults.Clear();
  impl_->requestLog.Clear();
  impl_->events.Clear();
  impl_->summary.Clear();
}

const ServerSettings& OrqServer::Settings() const { return impl_->options.settings; }
const nlohmann::json& OrqServer::Seed() const { return impl_->seed; }

}  // namespace orq_server
