#pragma once

#include <string>
#include <vector>

#include "server/net/ConnectionLimits.h"
#include "server/ServerSettings.h"

namespace orq_server {

// How to run the server: the command line of orq-server, or filled in by code
// that embeds OrqServer.
struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 8443;  // 0 picks a free port
  bool https = true;
  std::string certFile;  // defaults to the certificate of the set-up script
  std::string keyFile;
  std::string dbFile = ":memory:";
  std::string requestLogFile;  // empty: the log is kept in memory only
  long long requestLogMaxBytes = 64ll << 20;  // then FILE moves to FILE.1; 0 never
  std::string faultsFile;
  std::string seedFile;
  bool admin = false;
  bool console = false;             // the operators' console under /console/
  std::string consolePasswordFile;  // holds the salted hash (else the consolePasswordHash setting)
  bool consoleAnyAddress = false;   // else the console answers loopback callers only
  std::string consolePagesDir = DefaultConsolePagesDir();
  bool hashConsolePassword = false; // print the hash of the password read from standard input
  ConnectionLimits connections;
  std::string webDir;  // the browser build served at / on the same origin as the API
  bool webIsolated = true;  // else without the cross-origin-isolation headers (no threads)
  bool help = false;
  ServerSettings settings;

  static std::string DefaultCertFile();
  static std::string DefaultKeyFile();
  static std::string DefaultConsolePagesDir();
  // Throws std::invalid_argument with a message for the user.
  static ServerOptions Parse(const std::vector<std::string>& args);
  static std::string Usage();
};

}  // namespace orq_server
