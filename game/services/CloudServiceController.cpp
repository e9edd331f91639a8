/*
 * Starts the cloud services, supplies configuration text to the table loader, forwards game events
 * to analytics and runs token sign-in. Awake registers the object as the remote table source and
 * starts a dependency check; success leads to a configuration fetch and a token request. A failed
 * check, a failed fetch and a good fetch all end in ReloadTables, so the game gets its tables
 * either way. `auth` doubles as the ready flag for sign-in, while analytics events are sent
 * without consulting it.
 */
#include "game/services/CloudServiceController.h"

#include <algorithm>

#include "game/data/DataController.h"
#include "platform/engine/Ref.h"
#include "platform/standins/CloudServices.h"
#include "platform/standins/RemoteConfig.h"
#include "platform/system/DeviceInfo.h"
#include "platform/system/Json.h"
#include "platform/system/Log.h"
#include "platform/system/Prefs.h"
#include "platform/system/Resources.h"
#include "sdk/analytics/ORQUser.h"
#include "sdk/analytics/Property.h"

namespace game {

PLAT_JSON_RECORD(TestIdCollection, ids)

namespace {

// This and CurrentLevel fall back to 0 while there is no DataController, so an event can be sent
// before the game data exists.
int MaxLevel() { return DataController::Instance ? DataController::Instance->gameData.maxLevelUnlock : 0; }
int CurrentLevel() { return DataController::Instance ? DataController::Instance->currentLevel : 0; }

void Send(const std::string& name, const std::vector<plat::AnalyticsParameter>& params = {}) {
  plat::CloudServices::Get().LogEvent(name, params);
}

}  // namespace

// The pointer is cleared only if it still names this object; destroying an instance that never
// registered must not cut off the one in use.
CloudServiceController::~CloudServiceController() {
  if (RemoteTableSource::Instance == this) RemoteTableSource::Instance = nullptr;
}

void CloudServiceController::Awake() {
  // A refused claim ends here, before this object could replace the table source or start the
  // services again.
  if (!ClaimInstance(true)) return;
  RemoteTableSource::Instance = this;
  // A sender assigned before Awake is kept; the SDK default fills in only an empty one.
  if (!setUserProperty) {
    setUserProperty = [](int preset, const std::string& value) {
      orq::ORQUser::SetUserProperties({orq::Property(static_cast<orq::PropertyPreset>(preset), value)});
    };
  }
  StartServices();
}

// ---------------------------------------------------------------- start

void CloudServiceController::StartServices() {
  // The reply may come after this object is destroyed, so the callback holds a Ref and tests it
  // instead of capturing a bare `this`.
  plat::Ref<CloudServiceController> self(this);
  plat::CloudServices::Get().CheckAndFixDependenciesAsync([self](std::string status) {
    if (self) self->OnDependencies(status);
  });
}

void CloudServiceController::OnDependencies(const std::string& status) {
  plat::Log::Info("Cloud services dependency status: " + status);
  // Without the dependencies nothing is fetched and `auth` stays null, but the tables are still
  // loaded so that play can go on.
  if (status != plat::CloudServices::StatusAvailable) {
    plat::Log::Error("Could not resolve all cloud service dependencies: " + status);
    ReloadTables();
    return;
  }
  // Set before the two requests below. Their replies may arrive in either order, as neither
  // handler uses the other's result.
  auth = &plat::CloudServices::Get();
  plat::Ref<CloudServiceController> self(this);
  plat::RemoteConfig::Get().FetchAsync(0, [self](bool faulted, std::string error) {
    if (self) self->OnFetched(faulted, error);
  });
  plat::CloudServices::Get().GetTokenAsync([self](std::string token) {
    if (self) self->OnToken(token);
  });
}

void CloudServiceController::OnToken(const std::string& token) {
  plat::Log::Info("Received Registration Token: " + token);
  if (setUserProperty) setUserProperty(PUSH_TOKEN_PRESET, token);
}

void CloudServiceController::OnFetched(bool faulted, const std::string& error) {
  if (faulted) {
    plat::Log::Error("cant fetch remote config");
    plat::Log::Error(error);
  } else {
    plat::RemoteConfig::Get().ActivateAsync();
  }
  plat::Log::Info(std::string("isTestMode = ") + (isTestMode ? "True" : "False"));
  ReloadTables();
}

void CloudServiceController::ReloadTables() {
  // With no DataController there is nothing to refill, and the call does nothing.
  if (DataController::Instance) DataController::Instance->LoadDataConfig();
}

// ---------------------------------------------------------------- remote configuration

std::string CloudServiceController::RemoteOrResource(const std::string& key, bool remoteAllowed) {
  // When remote values are not allowed, remote configuration is not even asked: in test mode
  // "Level_Config" goes straight to the shipped resource.
  if (remoteAllowed) {
    std::string value = plat::RemoteConfig::Get().GetValue(key);
    // An empty remote value counts as unset, so a shipped table cannot be blanked out remotely.
    if (!value.empty()) return value;
  }
  // A key with neither a remote value nor a resource yields empty text, not an error; callers must
  // cope with that.
  return plat::Resources::LoadText(key).value_or("");
}

std::string CloudServiceController::GetLevelConfig() const { return RemoteOrResource("Level_Config", !isTestMode); }
std::string CloudServiceController::GetLevelRandom() const {
  return RemoteOrResource("LevelRandomConfig", !isTestMode);
}
std::string CloudServiceController::GetInfoMaxLevel() const { return RemoteOrResource("Info_Max_Level", !isTestMode); }
// Passes true, as GetPlayTestIds does, so test mode does not cut this record off from its remote
// value.
std::string CloudServiceController::GetPlayerClassifyData() const {
  return RemoteOrResource("Player_Classify_Data", true);
}

std::vector<std::string> CloudServiceController::GetPlayTestIds() const {
  const std::string text = RemoteOrResource("test_ids", true);
  try {
    // Anything derived from std::exception that parsing throws is caught below, so callers get a
    // list in that case too.
    return plat::json::FromJson<TestIdCollection>(text).ids;
  } catch (const std::exception& e) {
    // An unreadable list names no test device.
    plat::Log::Error(std::string("test_ids: ") + e.what());
    return {};
  }
}

bool CloudServiceController::IsTestDevice() const {
  const std::string id = plat::DeviceInfo::DeviceUniqueIdentifier();
  plat::Log::Info(id);
  // The list is looked up and parsed on each call, so a changed remote value counts from the next
  // call on. The match is exact, including letter case.
  const auto ids = GetPlayTestIds();
  const bool test = std::find(ids.begin(), ids.end(), id) != ids.end();
  plat::Log::Info(std::string("test = ") + (test ? "True" : "False"));
  return test;
}

// ---------------------------------------------------------------- analytics

void CloudServiceController::TrackAdsReward(const std::string& source, int ads_show, int ads_viewed) {
  Send("ads_reward", {{"source", source}, {"ads_show", ads_show}, {"ads_viewed", ads_viewed}});
}

void CloudServiceController::TrackAdsInterstitial(const std::string& source) {
  // The counts are fixed: each call reports one viewed interstitial and zero for ads_show.
  Send("full_ads", {{"source", source}, {"ads_show", 0}, {"ads_viewed", 1}});
}

void CloudServiceController::LogLevelStart() {
  // The level goes out as text here and in LogLevelEnd, whereas the task events send theirs as a
  // number.
  Send("EventLevelStart", {{"ParameterLevelName", std::to_string(CurrentLevel())}});
}

void CloudServiceController::LogLevelEnd() {
  Send("EventLevelEnd", {{"ParameterLevelName", std::to_string(CurrentLevel())}});
}

void CloudServiceController::LogEarn(const std::string& name, int amount, const std::string& source) {
  // `source` travels under the item-name parameter, here and in LogSpend, not under a "source" key
  // as in the short events below.
  Send(plat::CloudServices::EventEarnVirtualCurrency, {{plat::CloudServices::ParameterVirtualCurrencyName, name},
                                                       {plat::CloudServices::ParameterValue, amount},
                                                       {plat::CloudServices::ParameterItemName, source}});
}

void CloudServiceController::LogSpend(const std::string& name, int amount, const std::string& source) {
  Send(plat::CloudServices::EventSpendVirtualCurrency, {{plat::CloudServices::ParameterVirtualCurrencyName, name},
                                                        {plat::CloudServices::ParameterValue, amount},
                                                        {plat::CloudServices::ParameterItemName, source}});
}

// This group of events carries no amount; LogEarn and LogSpend are the ones that report how much.
void CloudServiceController::EarnCoin(const std::string& source) { Send("earn_coin", {{"source", source}}); }
void CloudServiceController::EarnGem(const std::string& source) { Send("earn_gem", {{"source", source}}); }
void CloudServiceController::EarnEnery(const std::string& source) { Send("earn_energy", {{"source", source}}); }
void CloudServiceController::SpendCoin(const std::string& source) { Send("spend_coin", {{"source", source}}); }
void CloudServiceController::SpendGem(const std::string& source) { Send("spend_gem", {{"source", source}}); }
void CloudServiceController::SpendEnery(const std::string& source) { Send("spend_energy", {{"source", source}}); }
void CloudServiceController::TrackItemShop(const std::string& idItem) { Send("item_shop", {{"name", idItem}}); }

void CloudServiceController::LogEventTaskStart(const std::string& taskID) {
  const std::string key = taskID + "start";
  // The stored key limits the start event to one per task, across restarts too. Task "t5" leaves
  // "t5start" behind; its value is empty because only its presence is tested.
  if (plat::Prefs::HasKey(key)) return;
  plat::Prefs::SetString(key, "");
  Send(plat::CloudServices::EventLevelStart, {{"TaskID", taskID}, {"Level", MaxLevel()}});
}

void CloudServiceController::LogEventTaskEnd(const std::string& taskID) {
  // Unlike the start event this has no stored guard, so each call sends another end event.
  Send(plat::CloudServices::EventLevelEnd, {{"TaskID", taskID}, {"Level", MaxLevel()}});
}

void CloudServiceController::LogEvent(const std::string& EventName) { Send(EventName); }
void CloudServiceController::LogErrorBoard() { LogEvent("NoItemOnBoard"); }

// ---------------------------------------------------------------- sign-in

void CloudServiceController::SignInWithGoogle(const std::string& googleIdToken, TextCallback success,
                                              TextCallback fail) {
  SignIn("google.com", googleIdToken, false, std::move(success), std::move(fail));
}

void CloudServiceController::SignInWithFBToken(const std::string& token, TextCallback success, TextCallback fail) {
  // Checked ahead of SignIn so that the caller gets this message as it stands. The Google path
  // meets the same condition inside SignIn, where the text gains the "Sign-in failed: " prefix.
  if (auth == nullptr) {
    if (fail) fail("The sign-in service is not available");
    return;
  }
  SignIn("facebook.com", token, true, std::move(success), std::move(fail));
}

void CloudServiceController::SignIn(const std::string& provider, const std::string& token, bool facebook,
                                    TextCallback success, TextCallback fail) {
  try {
    // Thrown so that a missing service takes the same route as a request that fails to start:
    // logged, then handed to `fail`.
    if (auth == nullptr) throw std::runtime_error("The sign-in service is not available");
    // The callback copies `success` and `fail` and does not capture `this`, so the reply can still
    // be delivered after the controller is gone. Each of the three outcomes calls at most one of
    // the two, and either may be empty.
    auth->SignInWithCredential({provider, token}, [facebook, success, fail](plat::SignInResult r) {
      switch (r.kind) {
        case plat::SignInResult::Kind::Cancelled:
          plat::Log::Info("SignInWithCredentialAsync was canceled.");
          if (fail) fail("Sign-in was cancelled");
          return;
        case plat::SignInResult::Kind::Faulted:
          plat::Log::Error("SignInWithCredentialAsync encountered an error: " + r.error);
          if (fail) fail("Sign-in failed: " + r.error);
          return;
        case plat::SignInResult::Kind::Succeeded:
          // The flag affects only the log line: the Facebook path adds the display name.
          if (facebook) {
            plat::Log::Info("User signed in successfully: " + r.displayName + " (" + r.userId + ")");
          } else {
            plat::Log::Info("User signed in successfully: " + r.userId);
          }
          if (success) success("Logged in successfully");
          return;
      }
    });
  } catch (const std::exception& e) {
    plat::Log::Error(e.what());
    if (fail) fail(std::string("Sign-in failed: ") + e.what());
  }
}

void CloudServiceController::SignOutAuth() {
  // Before the dependencies are confirmed nobody can have signed in through `auth`, so there is
  // nothing to do.
  if (auth != nullptr) auth->SignOut();
}

}  // namespace game
