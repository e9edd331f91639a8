#pragma once
// Stand-in remote configuration. A fetch reads the server's values, a JSON object of key ->
// string, from "remote-config-file" (default: the shipped resource "remote_config_values");
// activation makes them what GetValue returns and keeps them in the data folder, so a later run
// reads the values activated before it until it activates its own.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace plat {

class RemoteConfig {
 public:
  static RemoteConfig& Get();
  void Reset();  // tests: forget everything held in memory

  // Completes once; faulted when "remote-config-fetch" is "fail" or the values cannot be read.
  void FetchAsync(double cacheExpirationSeconds, std::function<void(bool faulted, std::string error)> done);
  void ActivateAsync(std::function<void(bool activated)> done = {});
  // The activated value; "" when the key has none.
  std::string GetValue(const std::string& key);

  // Tests: the server's values instead of the file.
  void SetServerValues(std::map<std::string, std::string> values) { server_ = std::move(values); }
  int fetchCount() const { return fetches_; }

 private:
  RemoteConfig() = default;
  std::map<std::string, std::string> ReadServerValues() const;
  void LoadActivated();
  static std::string ActivatedPath();

  std::optional<std::map<std::string, std::string>> server_;
  std::optional<std::map<std::string, std::string>> fetched_;
  std::optional<std::map<std::string, std::string>> active_;
  int fetches_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace plat
