#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "server/OrqServer.h"

namespace httplib {
class Client;
}

namespace orq_server::test {

// A started in-process server on a free port and clients that trust its certificate.
class TestServer {
 public:
  static ServerOptions HttpOptions();   // plain HTTP, admin on, a fresh DbTarget()
  static ServerOptions HttpsOptions();  // HTTPS with the set-up certificate, admin on
  // The folder holding server.crt and server.key; made on the fly when the set-up did not run.
  static std::string CertDir();
  // ":memory:", or with ORQ_TEST_DB=postgresql://... a schema of its own on that
  // database (so each server starts empty, as with SQLite).
  static std::string DbTarget();

  explicit TestServer(ServerOptions options = HttpOptions());

  OrqServer& server() { return *server_; }
  std::unique_ptr<httplib::Client> Client() const;

  // Logs a device in; returns the reply (fails the test on a non-200 answer).
  nlohmann::json Login(const std::string& deviceId = "device-1", const std::string& appId = "app-1");
  std::string LoginToken(const std::string& deviceId = "device-1") {
    return Login(deviceId)["accessToken"].get<std::string>();
  }

 private:
  std::unique_ptr<OrqServer> server_;
};

}  // namespace orq_server::test
