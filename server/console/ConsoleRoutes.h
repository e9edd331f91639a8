#pragma once

#include <functional>
#include <string>

#include "server/console/ConsoleAudit.h"
#include "server/console/ConsoleSignIn.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace orq_server {

class Db;

// The operators' console under /console/: its pages, its sign-in and the
// guarded JSON routes every page module adds.
class ConsoleRoutes {
 public:
  struct Config {
    std::string passwordHash;  // ConsolePassword format
    bool anyAddress = false;   // else loopback callers only
    bool secureCookie = false; // served over HTTPS
    std::string pagesDir;
    std::string chartJsFile;
    LoginThrottle::Limits throttle;
  };
  // What a guarded handler gets.
  struct Call {
    const httplib::Request& req;
    httplib::Response& res;
    const std::string& operatorName;
    // Records a change in the audit table under the caller's name.
    std::function<void(const std::string& action, const std::string& detail)> audit;
  };
  using Handler = std::function<void(Call&)>;

  static constexpr const char* kCookie = "orq_console";
  static constexpr const char* kCsrfHeader = "X-CSRF-Token";

  ConsoleRoutes(httplib::Server& http, Db& db, Config config);

  // GET /console/api/<path>: needs a signed-in operator.
  void Read(const std::string& path, Handler handler);
  // POST /console/api/<path>: needs a signed-in operator and the session's CSRF token.
  void Change(const std::string& path, Handler handler);

  ConsoleAudit& Audit() { return audit_; }
  // A JSON reply with the console's headers (no caching, no framing, own sources only).
  static void ReplyJson(httplib::Response& res, const std::string& jsonText, int status = 200);

 private:
  bool Reachable(const httplib::Request& req, httplib::Response& res) const;
  void Guarded(bool change, const Handler& handler, const httplib::Request& req, httplib::Response& res);
  void Login(const httplib::Request& req, httplib::Response& res);
  void ServeFile(const std::string& path, const char* type, httplib::Response& res) const;

  httplib::Server& http_;
  Config config_;
  ConsoleAudit audit_;
  ConsoleSessions sessions_;
  LoginThrottle throttle_;
};

}  // namespace orq_server
