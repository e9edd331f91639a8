/*
 * Builds throwaway servers for the tests and clients that can talk to them. The option helpers
 * choose a database through DbTarget and, for HTTPS, a certificate through CertDir. The
 * constructor starts the server, so Client and Login can use its base URL at once.
 */
#include "TestServer.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "server/db/Db.h"

namespace orq_server::test {

std::string TestServer::CertDir() {
  namespace fs = std::filesystem;
  const fs::path dir = ORQ_TEST_CERT_DIR;
  if (fs::exists(dir / "server.crt") && fs::exists(dir / "server.key")) return dir.string();
  // A static local is initialised once per process, even with several threads calling. Server and
  // client ask for the directory separately and must get the same certificate.
  static const std::string made = [] {
    const fs::path tmp = fs::temp_directory_path() / ("orq-test-certs-" + std::to_string(getpid()));
    fs::create_directories(tmp);
    const std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -keyout '" +
                            (tmp / "server.key").string() + "' -out '" + (tmp / "server.crt").string() +
                            "' -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1,DNS:localhost"
                            " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "could not make a test certificate";
    return tmp.string();
  }();
  return made;
}

std::string TestServer::DbTarget() {
  const char* shared = std::getenv("ORQ_TEST_DB");
  if (!shared || !*shared) return ":memory:";
  static std::atomic<int> made{0};
  // Process id and counter keep schemas apart between processes and between calls: process 4242
  // makes `test_4242_1`, then `test_4242_2`.
  const std::string schema = "test_" + std::to_string(getpid()) + "_" + std::to_string(++made);
  Db db(shared);
  db.Connect().Exec("CREATE SCHEMA " + schema);
  const std::string uri = shared;
  // `%3D` is an encoded `=`. The option sets `search_path` on each connection opened with this
  // URI, so unqualified table names resolve to the new schema, which was created just above.
  return uri + (uri.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema;
}

ServerOptions TestServer::HttpOptions() {
  ServerOptions o;
  o.dbFile = DbTarget();
  // Port 0 lets the system pick a free port, so servers can run side by side.
  o.port = 0;
  o.https = false;
  o.admin = true;
  return o;
}

ServerOptions TestServer::HttpsOptions() {
  ServerOptions o = HttpOptions();
  o.https = true;
  o.certFile = CertDir() + "/server.crt";
  o.keyFile = CertDir() + "/server.key";
  return o;
}

TestServer::TestServer(ServerOptions options) : server_(std::make_unique<OrqServer>(std::move(options))) {
  server_->Start();
}

std::unique_ptr<httplib::Client> TestServer::Client() const {
  auto cli = std::make_unique<httplib::Client>(server_->BaseUrl());
  cli->set_ca_cert_path((CertDir() + "/server.crt").c_str());
  cli->enable_server_certificate_verification(true);
  cli->set_connection_timeout(std::chrono::seconds(2));
  cli->set_read_timeout(std::chrono::seconds(10));
  return cli;
}

nlohmann::json TestServer::Login(const std::string& deviceId, const std::string& appId) {
  const nlohmann::json body = {{"appId", appId},  {"deviceId", deviceId}, {"version", "1.0.0"},
                               {"os", 1},         {"pkName", "com.orq.test"}, {"sdkVersion", "1.1.6.0"}};
  auto res = Client()->Post("/api/auth/login", body.dump(), "application/json");
  if (!res || res->status != 200) {
    ADD_FAILURE() << "login failed: " << (res ? res->status : -1);
    // The failure is already recorded. The empty token lets a caller that reads `accessToken` go
    // on without an exception.
    return nlohmann::json::object({{"accessToken", ""}});
  }
  return nlohmann::json::parse(res->body);
}

}  // namespace orq_server::test
