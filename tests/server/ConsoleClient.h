/*
 * Gives console tests a signed-in session against a running server. The constructor posts the
 * shared password and keeps the cookie and CSRF token from the reply; reads then send the cookie
 * alone, while posts send both. The server must be started with the options built here, because
 * they hold the hash that the password is checked against.
 */
#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <string>

#include "TestServer.h"
#include "server/console/ConsoleSignIn.h"

namespace orq_server::test {

// Options and sign-in shared by the console's tests.
struct ConsoleClient {
  static constexpr const char* kPassword = "correct horse battery";

  static ServerOptions Options() {
    ServerOptions o = TestServer::HttpOptions();
    o.console = true;
    // Few iterations keep the tests quick; the format is the real one.
    o.settings.consolePasswordHash = ConsolePassword::Hash(kPassword, 1000);
    return o;
  }

  // Cuts the header at the first semicolon, so "orq_console=ab; HttpOnly" gives "orq_console=ab".
  // The result must hold a response, since it is dereferenced unchecked.
  static std::string CookieOf(const httplib::Result& res) {
    const std::string set = res->get_header_value("Set-Cookie");
    return set.substr(0, set.find(';'));
  }

  // Signs in as `name`; fails the test when refused.
  ConsoleClient(httplib::Client& client, const std::string& name = "alice") : cli(client) {
    auto res = cli.Post("/console/api/login", nlohmann::json{{"name", name}, {"password", kPassword}}.dump(),
                        "application/json");
    EXPECT_TRUE(res);
    // EXPECT does not stop the constructor, so it returns here before touching a missing response.
    if (!res) return;
    EXPECT_EQ(res->status, 200) << res->body;
    cookie = CookieOf(res);
    csrf = nlohmann::json::parse(res->body)["csrfToken"].get<std::string>();
  }

  httplib::Result Get(const std::string& path) { return cli.Get(path, {{"Cookie", cookie}}); }
  nlohmann::json GetJson(const std::string& path) {
    auto res = Get(path);
    EXPECT_TRUE(res);
    if (!res) return nullptr;
    EXPECT_EQ(res->status, 200) << path << ": " << res->body;
    // Malformed JSON yields a discarded value instead of an exception.
    return nlohmann::json::parse(res->body, nullptr, false);
  }
  httplib::Result Post(const std::string& path, const nlohmann::json& body) {
    return cli.Post(path, {{"Cookie", cookie}, {"X-CSRF-Token", csrf}}, body.dump(), "application/json");
  }

  // Held by reference, so the client must outlive this object.
  httplib::Client& cli;
  std::string cookie;  // "orq_console=..."
  std::string csrf;
};

}  // namespace orq_server::test
