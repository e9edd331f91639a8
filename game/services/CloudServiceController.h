#pragma once
// The bridge to the platform's cloud services: remote configuration with shipped fallbacks,
// analytics events, the push token and sign-in. Starts the services once, at creation.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/data/RemoteTableSource.h"
#include "platform/engine/SingleInstance.h"
#include "platform/system/JsonRecord.h"

namespace plat {
class CloudServices;
}

namespace game {

// The device identifiers that count as test devices ("test_ids").
struct TestIdCollection {
  std::vector<std::string> ids;
};
PLAT_JSON_DECLARE(TestIdCollection)

class CloudServiceController : public plat::SingleInstance<CloudServiceController>, public RemoteTableSource {
 public:
  static inline CloudServiceController* Instance = nullptr;
  static constexpr int PUSH_TOKEN_PRESET = 7;  // the push-token preset of the SDK's user properties

  bool isTestMode = false;              // level tables and "Info_Max_Level" from the shipped resources only
  plat::CloudServices* auth = nullptr;  // the sign-in service, once the dependencies are available

  // Sends one SDK user property (default: the SDK's user module; tests replace it).
  std::function<void(int preset, const std::string& value)> setUserProperty;

  // Remote configuration.
  std::string GetLevelConfig() const override;
  std::string GetLevelRandom() const override;
  std::string GetInfoMaxLevel() const;
  std::string GetPlayerClassifyData() const override;
  std::vector<std::string> GetPlayTestIds() const;
  bool IsTestDevice() const;

  // Analytics.
  void TrackAdsReward(const std::string& source, int ads_show, int ads_viewed);
  void TrackAdsInterstitial(const std::string& source);
  void LogLevelStart();
  void LogLevelEnd();
  void LogEarn(const std::string& name, int amount, const std::string& source);
  void LogSpend(const std::string& name, int amount, const std::string& source);
  void EarnCoin(const std::string& source);
  void EarnGem(const std::string& source);
  void EarnEnery(const std::string& source);
  void SpendCoin(const std::string& source);
  void SpendGem(const std::string& source);
  void SpendEnery(const std::string& source);
  void TrackItemShop(const std::string& idItem);
  void LogEventTaskStart(const std::string& taskID);
  void LogEventTaskEnd(const std::string& taskID);
  void LogEvent(const std::string& EventName);
  void LogErrorBoard();

  // Sign-in.
  using TextCallback = std::function<void(const std::string&)>;
  void SignInWithGoogle(const std::string& googleIdToken, TextCallback success, TextCallback fail);
  void SignInWithFBToken(const std::string& token, TextCallback success, TextCallback fail);
  void SignOutAuth();

  ~CloudServiceController() override;
  void Awake() override;

 private:
  void StartServices();
  void OnDependencies(const std::string& status);
  void OnFetched(bool faulted, const std::string& error);
  void OnToken(const std::string& token);
  void ReloadTables();
  void SignIn(const std::string& provider, const std::string& token, bool facebook, TextCallback success,
              TextCallback fail);
  // The remote value unless it is empty (or `remoteAllowed` is false), else the shipped text.
  static std::string RemoteOrResource(const std::string& key, bool remoteAllowed);
};

}  // namespace game
