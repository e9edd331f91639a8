/*
 * Turns the command line into a filled ServerOptions or throws std::invalid_argument with text
 * meant for the user. Parse walks the arguments once: bare switches set a flag directly, while
 * options with a value go through a table of lambdas that write into the result. Values belonging
 * to ServerSettings are not written during the walk but queued, because the settings file is
 * loaded only afterwards and would replace them. The order is therefore defaults, arguments,
 * settings file, queued overrides, then the checks on the web folder and the settings.
 */
#include "server/ServerOptions.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>

#ifndef ORQ_SERVER_DEFAULT_CERT
// The build can define these paths itself. The fallbacks are relative, so they resolve against the
// directory the server is started from.
#define ORQ_SERVER_DEFAULT_CERT "build/certs/server.crt"
#endif
#ifndef ORQ_SERVER_DEFAULT_KEY
#define ORQ_SERVER_DEFAULT_KEY "build/certs/server.key"
#endif

#ifndef ORQ_CONSOLE_PAGES_DIR
#define ORQ_CONSOLE_PAGES_DIR "server/console/pages"
#endif

namespace orq_server {
namespace {

// Converts an option's text to an int and rejects anything outside min to max, both ends included.
// The number is parsed as long long first, so a value too large for int is still compared properly
// instead of being cut. The name is used only for the error message.
int ToInt(const std::string& name, const std::string& value, long long min, long long max) {
  std::size_t used = 0;
  long long n = 0;
  try {
    n = std::stoll(value, &used);
  } catch (const std::exception&) {
    // Text that is not a number and numbers too large for long long both end up here. Leaving used
    // at 0 makes the check below fail, so they get the same message as a value out of range.
    used = 0;
  }
  // Comparing used with the length catches trailing characters: "80x" parses as 80 but uses 2 of 3
  // characters, so it is refused. Empty text needs its own test, because there used and the length
  // are both 0.
  if (used != value.size() || value.empty() || n < min || n > max) {
    throw std::invalid_argument(name + ": expected a whole number from " + std::to_string(min) + " to " +
                                std::to_string(max) + ", got '" + value + "'");
  }
  // The cast loses nothing as long as max fits in an int. The largest limit passed in this file is
  // 2'000'000'000, just below the 32-bit maximum of 2'147'483'647, so a caller with a higher limit
  // would need a wider return type.
  return static_cast<int>(n);
}

}  // namespace

std::string ServerOptions::DefaultCertFile() { return ORQ_SERVER_DEFAULT_CERT; }
std::string ServerOptions::DefaultKeyFile() { return ORQ_SERVER_DEFAULT_KEY; }
std::string ServerOptions::DefaultConsolePagesDir() { return ORQ_CONSOLE_PAGES_DIR; }

// Nothing is read or started here except the settings file and the test for the web page. --help
// and --hash-console-password only set flags, and parsing goes on after them, so a later bad
// option still throws.
ServerOptions ServerOptions::Parse(const std::vector<std::string>& args) {
  ServerOptions o;
  // The certificate and key paths are empty in a plain ServerOptions and get their defaults only
  // here. Code that fills the struct itself has to set them.
  o.certFile = DefaultCertFile();
  o.keyFile = DefaultKeyFile();
  o.consolePagesDir = DefaultConsolePagesDir();
  std::string settingsFile;
  // Setting overrides are applied after the settings file, wherever they stand.
  std::vector<std::function<void(ServerSettings&)>> overrides;

  // The lambdas capture this function's locals by reference, which works because the table does
  // not outlive the call. An option given twice simply runs its lambda twice, so the last value
  // wins. A new option with a value needs only an entry here and a line in Usage.
  const std::map<std::string, std::function<void(const std::string&)>> withValue = {
      {"--port", [&](const std::string& v) { o.port = ToInt("--port", v, 0, 65535); }},
      {"--host", [&](const std::string& v) { o.host = v; }},
      {"--cert", [&](const std::string& v) { o.certFile = v; }},
      {"--key", [&](const std::string& v) { o.keyFile = v; }},
      {"--db", [&](const std::string& v) { o.dbFile = v; }},
      {"--request-log", [&](const std::string& v) { o.requestLogFile = v; }},
      {"--request-log-max-bytes",
       [&](const std::string& v) { o.requestLogMaxBytes = ToInt("--request-log-max-bytes", v, 0, 2'000'000'000); }},
      {"--faults", [&](const std::string& v) { o.faultsFile = v; }},
      {"--keep-alive-timeout",
       [&](const std::string& v) { o.connections.idle = std::chrono::seconds(ToInt("--keep-alive-timeout", v, 1, 3600)); }},
      {"--header-timeout",
       [&](const std::string& v) { o.connections.header = std::chrono::seconds(ToInt("--header-timeout", v, 1, 3600)); }},
      {"--body-timeout",
       [&](const std::string& v) { o.connections.body = std::chrono::seconds(ToInt("--body-timeout", v, 1, 3600)); }},
      {"--max-connections-per-address",
       [&](const std::string& v) {
         o.connections.perAddress = static_cast<std::size_t>(ToInt("--max-connections-per-address", v, 1, 100'000));
       }},
      {"--workers",
       [&](const std::string& v) { o.connections.workers = static_cast<std::size_t>(ToInt("--workers", v, 1, 1024)); }},
      {"--seed", [&](const std::string& v) { o.seedFile = v; }},
      {"--web", [&](const std::string& v) { o.webDir = v; }},
      {"--console-password-file", [&](const std::string& v) { o.consolePasswordFile = v; }},
      {"--console-pages", [&](const std::string& v) { o.consolePagesDir = v; }},
      {"--settings", [&](const std::string& v) { settingsFile = v; }},
      {"--environment",
       [&](const std::string& v) {
         // The number is checked now, so a bad value is reported under its option name before the
         // settings file is opened. The queued lambda copies n because it runs after this one has
         // returned and its locals are gone.
         int n = ToInt("--environment", v, 0, 1);
         overrides.push_back([n](ServerSettings& s) { s.environment = n; });
       }},
      {"--config-data",
       [&](const std::string& v) { overrides.push_back([v](ServerSettings& s) { s.configData = v; }); }},
      {"--log-batch-size",
       [&](const std::string& v) {
         int n = ToInt("--log-batch-size", v, 0, 1'000'000);
         overrides.push_back([n](ServerSettings& s) { s.logBatchSize = n; });
       }},
      {"--delay-time-send-score",
       [&](const std::string& v) {
         int n = ToInt("--delay-time-send-score", v, 0, 1'000'000);
         overrides.push_back([n](ServerSettings& s) { s.delayTimeSendScore = n; });
       }},
      {"--delay-send-time-play",
       [&](const std::string& v) {
         int n = ToInt("--delay-send-time-play", v, 0, 1'000'000);
         overrides.push_back([n](ServerSettings& s) { s.delaySendTimePlay = n; });
       }},
      {"--token-ttl",
       [&](const std::string& v) {
         int n = ToInt("--token-ttl", v, 1, 100'000'000);
         overrides.push_back([n](ServerSettings& s) { s.tokenTtlSeconds = n; });
       }},
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--http") {
      o.https = false;
    } else if (a == "--admin") {
      o.admin = true;
    } else if (a == "--console") {
      o.console = true;
    } else if (a == "--web-no-isolation") {
      o.webIsolated = false;
    } else if (a == "--console-any-address") {
      o.consoleAnyAddress = true;
    } else if (a == "--hash-console-password") {
      o.hashConsolePassword = true;
    } else if (auto it = withValue.find(a); it != withValue.end()) {
      // The next argument is taken as the value whatever it looks like: "--host --http" sets the
      // host to "--http" and leaves HTTPS on. The ++i also keeps the loop from reading the value
      // as an option of its own.
      if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
      it->second(args[++i]);
    } else {
      throw std::invalid_argument("unknown option " + a + " (see --help)");
    }
  }

  // Loading waits until the walk is over, so only the last --settings file is read, and it
  // replaces the whole settings object.
  if (!settingsFile.empty()) {
    try {
      o.settings = ServerSettings::FromFile(settingsFile);
    } catch (const std::runtime_error& e) {
      // Read and validation failures arrive as std::runtime_error. They are rethrown as the one
      // type Parse promises, with the option name in front.
      throw std::invalid_argument(std::string("--settings: ") + e.what());
    }
  }
  // With logBatchSize 50 in the file and --log-batch-size 5 on the command line, the result is 5.
  // Overrides run in the order given, so a repeated option ends with its last value.
  for (const auto& apply : overrides) apply(o.settings);
  if (!o.webDir.empty() && !std::filesystem::is_regular_file(std::filesystem::path(o.webDir) / "index.html"))
    throw std::invalid_argument("--web: no index.html in " + o.webDir);
  try {
    // The file's values were validated on loading. This second pass checks the final mix of
    // defaults, file and overrides.
    o.settings.Validate();
  } catch (const std::runtime_error& e) {
    throw std::invalid_argument(e.what());
  }
  return o;
}

// The defaults quoted in this text are typed by hand, so a changed default in ServerOptions or
// ServerSettings has to be changed here as well.
std::string ServerOptions::Usage() {
  return "Usage: orq-server [options]\n"
         "Reference backend of the ORQ SDK.\n"
         "\n"
         "  --port N                  port to listen on (default 8443; 0 picks a free one)\n"
         "  --host ADDR               address to bind (default 127.0.0.1)\n"
         "  --http                    plain HTTP instead of HTTPS\n"
         "  --cert FILE, --key FILE   TLS certificate and key (default build/certs/server.*)\n"
         "  --db FILE|URI             SQLite file (default in memory), or a postgresql://\n"
         "                            URI that several server processes may share\n"
         "  --request-log FILE        append every request as one JSON line\n"
         "  --request-log-max-bytes N rotate the log to FILE.1 past N bytes (default 64 MiB, 0 never)\n"
         "  --faults FILE             fault rules to start with (JSON)\n"
         "  --keep-alive-timeout S    close a connection idle between requests (default 2)\n"
         "  --header-timeout S        time from a request's first byte to its end of header (default 5)\n"
         "  --body-timeout S          time from there to the end of its body (default 30)\n"
         "  --max-connections-per-address N  open connections of one client (default 64)\n"
         "  --workers N               threads answering complete requests (default 16)\n"
         "  --seed FILE               seed data (JSON)\n"
         "  --admin                   enable /__admin endpoints (loopback callers only)\n"
         "  --web DIR                 serve the web build in DIR at / (cross-origin isolated)\n"
         "  --web-no-isolation        without the isolation headers: the page runs single-threaded\n"
         "  --console                 the operators' console under /console/ (loopback callers only)\n"
         "  --console-password-file FILE  the console password's salted hash (or the\n"
         "                            consolePasswordHash setting); make one with --hash-console-password\n"
         "  --console-any-address     let the console answer callers other than loopback\n"
         "  --console-pages DIR       the console's page files (default the source tree's)\n"
         "  --hash-console-password   read a password on standard input, print its salted hash\n"
         "  --settings FILE           server settings (JSON)\n"
         "  --environment 0|1         environment of the configuration reply\n"
         "  --config-data TEXT        data text of the configuration reply\n"
         "  --log-batch-size N        login tunables sent to the client\n"
         "  --delay-time-send-score N\n"
         "  --delay-send-time-play N\n"
         "  --token-ttl SECONDS       lifetime of a bearer token (default 86400)\n"
         "  --help                    this text\n";
}

}  // namespace orq_server
