/*
 * Starts the backend, creates the core and logs in before each test body, so derived fixtures can
 * seed data for a known user and read back the logged requests.
 */
#pragma once
#include <nlohmann/json.hpp>

#include "tests/support/SdkTestEnvironment.h"

namespace orq::test {

// A logged-in SDK against the loopback backend, with helpers to fake a reply
// and to record what an error callback received.
class LiveOpsTestBase : public SdkTestEnvironment {
 protected:
  struct Failure {
    int calls = 0;
    // A value no test expects, so an unset status is noticed.
    int64_t status = -1;
    std::string message;
  };

  void SetUp() override {
    SdkTestEnvironment::SetUp();
    StartServer(ServerSettings());
    core = CreateCore();
    ASSERT_TRUE(LoginAndWait(core));
  }
  virtual std::string ServerSettings() const { return "{}"; }

  // The callback keeps a reference, so f must outlive the request.
  ErrorCallback Record(Failure& f) {
    return [&f](int64_t status, const std::string& message) {
      ++f.calls;
      f.status = status;
      f.message = message;
    };
  }
  void Reply(const std::string& path, const std::string& body) {
    server->SetFaults(nlohmann::json::array({{{"path", path}, {"status", 200}, {"body", body}}}).dump());
  }
  // Parses the whole log on each call and keeps exact path matches, in log order.
  std::vector<nlohmann::json> Requests(const std::string& path) const {
    std::vector<nlohmann::json> out;
    for (const auto& line : server->RequestLogLines()) {
      auto j = nlohmann::json::parse(line);
      if (j["path"] == path) out.push_back(j);
    }
    return out;
  }

  ORQCore* core = nullptr;
};

}  // namespace orq::test
