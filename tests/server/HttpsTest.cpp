/*
 * Checks the server's TLS side: a client that knows the certificate is served, while one that
 * lacks it or speaks plain HTTP is not.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include "TestServer.h"

namespace orq_server::test {
namespace {

TEST(HttpsTest, ServesWithTheGeneratedCertificateVerified) {
  TestServer ts(TestServer::HttpsOptions());
  EXPECT_EQ(ts.server().BaseUrl().rfind("https://127.0.0.1:", 0), 0u);
  auto res = ts.Client()->Get("/api/config?appId=a&deviceId=d&platform=1");
  ASSERT_TRUE(res) << httplib::to_string(res.error());
  EXPECT_EQ(res->status, 200);
  EXPECT_FALSE(ts.LoginToken().empty());
}

TEST(HttpsTest, ClientWithoutTheCertificateIsRefused) {
  TestServer ts(TestServer::HttpsOptions());
  // This client is never given the server's certificate, so verification fails and no reply
  // arrives.
  httplib::Client cli(ts.server().BaseUrl());
  cli.enable_server_certificate_verification(true);
  EXPECT_FALSE(cli.Get("/api/time/utctime"));
}

TEST(HttpsTest, PlainHttpToTheHttpsPortGetsNoReply) {
  TestServer ts(TestServer::HttpsOptions());
  httplib::Client cli("127.0.0.1", ts.server().Port());
  cli.set_read_timeout(std::chrono::seconds(3));
  auto res = cli.Get("/api/time/utctime");
  // No reply and an error status are both accepted.
  EXPECT_TRUE(!res || res->status >= 400);
}

TEST(HttpsTest, MissingCertificateFailsToStart) {
  ServerOptions options = TestServer::HttpsOptions();
  options.certFile = "/nonexistent/server.crt";
  // Construction succeeds with the missing path; only Start loads the certificate and throws.
  OrqServer server(options);
  EXPECT_THROW(server.Start(), std::runtime_error);
}

}  // namespace
}  // namespace orq_server::test
