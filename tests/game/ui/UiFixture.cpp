/*
 * Gives each screen test a fresh engine, a temporary data folder and recorders for ads, messages,
 * logs and scene builds. SetUp resets the shared state and installs the fake ad service, and
 * TearDown takes it all out again. In between, a test may call CreateCore to write a player file
 * and start the core objects, register scenes that count their builds, and subscribe the bus
 * recorder. The fake service shows nothing: it writes down each call and holds the callback until
 * the test ends the ad.
 */
#include "UiFixture.h"

#include <random>

#include "game/data/DataController.h"
#include "game/data/GameData.h"
#include "game/play/MessageManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/ContentLoader.h"
#include "game/ui/SafeArea.h"
#include "game/ui/SceneController.h"
#include "game/ui/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Screen.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Json.h"
#include "platform/system/Localization.h"
#include "platform/system/Log.h"
#include "platform/system/Prefs.h"
#include "platform/system/Random.h"
#include "platform/standins/StandinSettings.h"
#include "platform/system/Settings.h"

namespace uitest {

void FakeServices::ShowInterstitial(Action onClose, const std::string& p) {
  calls.push_back("ShowInterstitial(" + p + ")");
  // One slot only: a second request before the close replaces the waiting callback.
  pendingClose = std::move(onClose);
}

void FakeServices::FailInterstitialDisplay() {
  // The flag is up just while the close callback runs, so code called from there can tell a failed
  // display from a normal close.
  displayFailed = true;
  CloseInterstitial();
  displayFailed = false;
}

// The second callback is dropped, so this fake reports nothing but an earned reward.
void FakeServices::ShowVideoReward(Action earned, Action, const std::string& p) {
  calls.push_back("ShowVideoReward(" + p + ")");
  pendingEarned = std::move(earned);
}

void FakeServices::TrackAdsReward(const std::string& p, int show, int view) {
  calls.push_back("TrackAdsReward(" + p + "," + std::to_string(show) + "," + std::to_string(view) + ")");
}

void FakeServices::AdsLog(int level, int adType, const std::string& p, const std::string& userType, int action) {
  calls.push_back("AdsLog(" + std::to_string(level) + "," + std::to_string(adType) + "," + p + "," + userType + "," +
                  std::to_string(action) + ")");
}

void FakeServices::CloseInterstitial() {
  // Emptied before the call: the callback may ask for another ad, and clearing afterwards would
  // throw that new callback away. With nothing waiting, closing does nothing.
  Action a = std::move(pendingClose);
  pendingClose = nullptr;
  if (a) a();
}

void FakeServices::EarnReward() {
  // Same order as for the interstitial; a reward can be earned once per request.
  Action a = std::move(pendingEarned);
  pendingEarned = nullptr;
  if (a) a();
}

std::vector<std::string> FakeServices::Calls(const std::string& prefix) const {
  std::vector<std::string> out;
  // Compares the start of the text only, so "ShowVideoReward" finds calls with any placement,
  // while a longer prefix also pins the arguments.
  for (const auto& c : calls)
    if (c.rfind(prefix, 0) == 0) out.push_back(c);
  return out;
}

int BusRecorder::Count(game::TeeMessageType t) const {
  int n = 0;
  for (const auto& m : messages) n += m.type == t;
  return n;
}

// Null when no such message came. The pointer leads into the recorder's own list, so use it before
// more messages arrive.
const game::Message* BusRecorder::Last(game::TeeMessageType t) const {
  for (auto it = messages.rbegin(); it != messages.rend(); ++it)
    if (it->type == t) return &*it;
  return nullptr;
}

void UiFixture::SetUp() {
  logs.clear();
  errors.clear();
  sceneBuilds.clear();
  bus.messages.clear();
  // Drops readiness, flags, recorded calls and waiting callbacks of the previous run in one go.
  ads = FakeServices{};
  plat::Engine::Get().Reset();
  plat::Engine::Get().SetErrorHandler([this](std::string_view m) { errors.emplace_back(m); });
  plat::Log::SetConsole(false);
  plat::Settings::Clear();
  plat::StandinSettings::Reset();
  listener_ = plat::Log::AddListener([this](plat::LogLevel, std::string_view text) { logs.emplace_back(text); });
  std::random_device rd;
  // The random suffix keeps test runs at the same time out of each other's files.
  dataDir = std::filesystem::temp_directory_path() / ("spire-ui-test-" + std::to_string(rd()));
  std::filesystem::create_directories(dataDir);
  plat::DataFolder::SetRoot(dataDir);
  plat::Localization::SetLanguage("English");
  // A fixed seed makes random choices repeat from run to run.
  plat::Random::Seed(7);
  plat::Screen::SetResolution(1080, 1920);
  game::SafeArea::SetDeviceSafeArea(std::nullopt);
  game::ContentLoader::Reset();
  game::Scenes::RegisterContent();
  // Only the address is handed over, so TearDown has to uninstall it before the fixture goes.
  game::ScreenServices::Install(&ads);
}

void UiFixture::TearDown() {
  // Comes first, while the ad service, log listener and data folder are still in place for objects
  // that use them as they are destroyed.
  plat::Engine::Get().Reset();
  plat::Engine::Get().SetErrorHandler(nullptr);
  game::ScreenServices::Install(nullptr);
  game::ContentLoader::Reset();
  plat::Log::RemoveListener(listener_);
  plat::Settings::Clear();
  plat::StandinSettings::Reset();
  // Done before the root is changed, while the test's own folder is still the active one.
  plat::Prefs::DeleteAll();
  plat::DataFolder::SetRoot({});
  std::error_code ec;
  // The error code form does not throw, so a file that cannot be deleted does not fail the test.
  std::filesystem::remove_all(dataDir, ec);
}

void UiFixture::WritePlayer(int maxLevelUnlock, int coin) {
  game::GameData g;
  g.maxLevelUnlock = maxLevelUnlock;
  g.coin = coin;
  g.currentLanguage = "English";
  plat::DataFolder::WriteAllText(plat::DataFolder::PersistentDataPath() + "data.dat", plat::json::ToJson(g));
  // Marks the player as a returning one, to go with the saved file.
  plat::Prefs::SetInt("first_open_game", 1);
}

void UiFixture::CreateCore(int maxLevelUnlock, int coin) {
  // The file has to be on disk before the data controller starts, as it is read once the delay
  // below has passed.
  WritePlayer(maxLevelUnlock, coin);
  plat::GameObject* root = plat::GameObject::Create("Systems");
  root->AddComponent<game::MessageManager>();
  // The engine owns these components; the pointers kept here are good until its next reset.
  data = root->AddComponent<game::DataController>();
  loader = root->AddComponent<game::SceneController>();
  audio = plat::GameObject::Create("Audio", root->transform())->AddComponent<game::AudioManager>();
  Run(1.05);  // the data controller loads its tables and the player file after 1 s
}

void UiFixture::RegisterCountingScenes(std::function<void()> mainGameBuild, std::function<void()> menuBuild) {
  // The builders are copied into the handlers, which run long after this call returns. An empty
  // builder leaves a scene that is only counted.
  plat::SceneManager::Register("MainGame", [this, mainGameBuild](plat::Scene&) {
    ++sceneBuilds["MainGame"];
    if (mainGameBuild) mainGameBuild();
  });
  plat::SceneManager::Register("MainMenu", [this, menuBuild](plat::Scene&) {
    ++sceneBuilds["MainMenu"];
    if (menuBuild) menuBuild();
  });
  // Registered so that the loader can show it, but left out of the counts, which lets tests check
  // the number of entries.
  plat::SceneManager::Register("Loading", [](plat::Scene&) {});
}

void UiFixture::Listen(std::initializer_list<game::TeeMessageType> types) {
  // Needs a running message manager, so CreateCore must come first.
  for (auto t : types) game::MessageManager::Instance->AddSubcriber(t, &bus);
}

bool UiFixture::Logged(const std::string& line) const {
  for (const auto& l : logs)
    if (l == line) return true;
  return false;
}

}  // namespace uitest
