/*
 * Follows an in-house campaign from the server's reply to the index that GetAdsData reads, the
 * media folder and the store file. A test seeds the server or the cache, creates the controller,
 * waits with Settle and then inspects these places. The parameterized suites cover the limit at
 * which the cache is emptied, the ad kind chosen for a screen shape and the answer to the ad
 * source question. The index lives in memory and can differ from the store file, which several
 * tests rely on.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "AdsTestBase.h"
#include "platform/system/DataFolder.h"
#include "sdk/ads/ORQAds.h"

namespace orq::test {

class InhouseCampaignTest : public AdsTestBase {};

TEST_F(InhouseCampaignTest, DownloadsMediaRecordsTheAdAndWritesTheStoreFile) {
  SeedCampaign(R"([{"type":1,"url":"/api/ads/media/icon.png","name":"icon.png","installLink":"https://store/x"}])",
               R"([{"name":"icon.png","contentType":"image/png","text":"PNGBYTES"}])");
  auto* c = CreateController();
  ASSERT_TRUE(Settle(c));
  auto icon = c->GetAdsData(ORQAdsType::Icon);
  ASSERT_TRUE(icon.has_value());
  EXPECT_EQ(icon->id, "camp-1");
  EXPECT_EQ(icon->urlRedirect, "https://store/x");
  EXPECT_EQ(plat::DataFolder::ReadAllText(icon->filePath), "PNGBYTES");
  // Parsed as ordered_json because plain json sorts its keys, and the order in the file is part of
  // what is checked.
  const auto store = nlohmann::ordered_json::parse(plat::DataFolder::ReadAllText((dataDir / "orq_ads_inhouse.json").string()));
  std::vector<std::string> keys;
  for (auto it = store.begin(); it != store.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"icon", "banner", "square", "adFullPortrait", "adFullLandscape",
                                            "videoPortrait", "videoLandscape"}));
  // Kinds without an ad keep their key with a null value instead of being left out.
  EXPECT_TRUE(store["banner"].is_null());
  EXPECT_EQ(store["icon"]["fileName"], "icon.png");
  EXPECT_EQ(store["icon"]["type"], 1);
}

TEST_F(InhouseCampaignTest, CachedItemsAreRecordedWithoutDownloadAndLastOfAKindWins) {
  // Both files are on disk before the controller starts, and the server is given no media to
  // serve, so the entries can only come from the cache.
  PutCached("a.png");
  PutCached("b.png");
  SeedCampaign(R"([{"type":4,"url":"/api/ads/media/a.png","name":"a.png"},
                   {"type":4,"url":"/api/ads/media/b.png","name":"b.png"}])");
  auto* c = CreateController();
  ASSERT_TRUE(Settle(c));
  auto full = c->GetAdsData(ORQAdsType::AdFullPortrait);
  ASSERT_TRUE(full.has_value());
  // Both items have type 4 and share one slot; the later one in the list replaces the earlier.
  EXPECT_EQ(full->fileName, "b.png");
  EXPECT_EQ(MediaRequests(), 0);
  EXPECT_FALSE(std::filesystem::exists(dataDir / "orq_ads_inhouse.json")) << "no download, no store write";
}

TEST_F(InhouseCampaignTest, UnsafeNamesBadAddressesAndFailedDownloadsAreNotRecorded) {
  // Four items, each stopped by a different rule: a name that leads out of the folder, an address
  // that is not http, media the server does not have, and a type outside 1 to 7. The server does
  // hold x.png, so the first and the last are refused for their name and type, not for a failed
  // download.
  SeedCampaign(R"([{"type":1,"url":"/api/ads/media/x.png","name":"../x.png"},
                   {"type":2,"url":"file:///etc/passwd","name":"b.png"},
                   {"type":3,"url":"/api/ads/media/missing.png","name":"sq.png"},
                   {"type":9,"url":"/api/ads/media/x.png","name":"x9.png"}])",
               R"([{"name":"x.png","text":"x"}])");
  auto* c = CreateController();
  ASSERT_TRUE(Settle(c));
  for (int t = 1; t <= 7; ++t) EXPECT_FALSE(c->GetAdsData(static_cast<ORQAdsType>(t))) << t;
  // This is where "../x.png" would have ended up, one level above the media folder.
  EXPECT_FALSE(std::filesystem::exists(dataDir / "x.png"));
  EXPECT_FALSE(std::filesystem::exists(mediaDir / "sq.png"));
  EXPECT_TRUE(LogContains("not a plain file name"));
  EXPECT_TRUE(LogContains("not http(s)"));
}

TEST_F(InhouseCampaignTest, FailedOrEmptyCampaignEmptiesTheIndexButNotTheFile) {
  PutCached("i.png");
  SeedCampaign(R"([{"type":1,"url":"/api/ads/media/i.png","name":"i.png"}])");
  auto* c = CreateController();
  ASSERT_TRUE(Settle(c));
  ASSERT_TRUE(c->GetAdsData(ORQAdsType::Icon));
  // Needed because an item taken from the cache does not write the store file by itself; without
  // this call there would be nothing to read back below.
  c->SaveORQAdsData();
  server->SetFaults(R"([{"path":"/api/ads/load","status":500}])");
  // The request is for a banner, yet its failure empties the whole index, so the icon serves as
  // the sign that the reply has been handled.
  c->LoadAds(ORQAdsType::Banner);
  ASSERT_TRUE(PumpUntil([&] { return !c->GetAdsData(ORQAdsType::Icon); }));
  c->LoadORQAdsData();
  EXPECT_TRUE(c->GetAdsData(ORQAdsType::Icon)) << "the store file kept the entry";
  server->ClearFaults();
  // The icon is back in the index from the file, so its second disappearance proves that an empty
  // reply clears the index just as an error does.
  c->LoadAds(ORQAdsType::Banner);  // no banner in any campaign: empty body
  ASSERT_TRUE(PumpUntil([&] { return !c->GetAdsData(ORQAdsType::Icon); }));
}

TEST_F(InhouseCampaignTest, EntryWhoseFileWasTrimmedIsNotAvailable) {
  PutCached("i.png");
  SeedCampaign(R"([{"type":1,"url":"/api/ads/media/i.png","name":"i.png"}])");
  auto* c = CreateController();
  ASSERT_TRUE(Settle(c));
  // The index still has the entry; GetAdsData has to look at the disk when asked, not just at what
  // was recorded.
  std::filesystem::remove(mediaDir / "i.png");
  EXPECT_FALSE(c->GetAdsData(ORQAdsType::Icon));
  EXPECT_FALSE(c->IsBannerAdsReady());
}

// The two cases sit on either side of the limit: 29 files stay untouched, and with 30 the folder
// is emptied completely rather than cut back to a smaller number.
struct TrimCase {
  int files;
  bool emptied;
};

class CacheTrimTest : public AdsTestBase, public ::testing::WithParamInterface<TrimCase> {};

TEST_P(CacheTrimTest, AtStartTheWholeFolderGoesOnceItHoldsThirtyFiles) {
  for (int i = 0; i < GetParam().files; ++i) PutCached("f" + std::to_string(i) + ".png");
  // No campaign is seeded, so no download adds to the count, and the one frame run here is enough
  // for the trimming to have happened.
  CreateController();
  int left = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(mediaDir)) ++left;
  EXPECT_EQ(left, GetParam().emptied ? 0 : GetParam().files);
}

INSTANTIATE_TEST_SUITE_P(Cases, CacheTrimTest, ::testing::Values(TrimCase{29, false}, TrimCase{30, true}),
                         [](const auto& info) { return std::to_string(info.param.files) + "files"; });

TEST_F(InhouseCampaignTest, StoreSurvivesAReadAndBadStoreTextIsLogged) {
  PutCached("v.mp4");
  ORQAdsStore store;
  Campaign camp{"camp-9", {}, ""};
  // Type 6 fills one slot; the neighbouring type 7 must still be empty after the trip through
  // JSON.
  store.UpdateAdsData(camp, AdsItem{6, "https://x/v.mp4", "v.mp4", "https://store/v"}, mediaDir.string());
  auto back = ORQAdsStore::FromJson(store.ToJson());
  ASSERT_TRUE(back.Get(6));
  EXPECT_EQ(back.Get(6)->urlRedirect, "https://store/v");
  EXPECT_FALSE(back.Get(7));
  EXPECT_FALSE(ORQAdsStore::FromJson(R"({"icon":{"id":"c"}})").Get(1)) << "incomplete: no path";
  // Text that does not parse must end in a log entry, not in an exception that reaches the caller.
  plat::DataFolder::WriteAllText((dataDir / "orq_ads_inhouse.json").string(), "{broken");
  auto* c = CreateController();
  c->LoadORQAdsData();
  EXPECT_TRUE(LogContains("Load in-house ad store failed"));
}

// The types are kept as text because they are compared with the query string, as in "type=4".
struct ShapeCase {
  int width, height;
  const char* interstitialType;
  const char* videoType;
};

class ScreenShapeTest : public AdsTestBase, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ScreenShapeTest, FullScreenKindFollowsTheScreen) {
  // Set before the controller exists, so whenever it reads the screen it sees this size. A square
  // screen counts as landscape: 1080 by 1080 gives 5 and 7.
  plat::Screen::SetResolution(GetParam().width, GetParam().height);
  auto* c = CreateController();
  c->LoadInterstitial();
  c->LoadRewardedVideo();
  // The controller's own campaign request uses another path, so exactly two are expected here.
  ASSERT_TRUE(PumpUntil([&] { return CountRequests("GET", "/api/ads/load") == 2; }));
  std::vector<std::string> queries;
  for (const auto& line : server->RequestLogLines()) {
    auto j = nlohmann::json::parse(line);
    if (j["path"] == "/api/ads/load") queries.push_back(j["query"]);
  }
  // The interstitial type is the smaller number in each case, so sorting puts it first.
  std::sort(queries.begin(), queries.end());  // the two requests may arrive in either order
  EXPECT_EQ(queries, (std::vector<std::string>{std::string("type=") + GetParam().interstitialType,
                                               std::string("type=") + GetParam().videoType}));
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenShapeTest,
                         ::testing::Values(ShapeCase{1080, 1920, "4", "6"}, ShapeCase{1920, 1080, "5", "7"},
                                           ShapeCase{1080, 1080, "5", "7"}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// The fault replaces or delays the server's answer. A body of 0 gives InHouse, while text that is
// no number, a late reply and an error status end in OutHouse.
struct SourceCase {
  const char* name;
  const char* fault;
  AdSourceType expected;
};

class AdSourceTest : public AdsTestBase, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(AdSourceTest, IntegerReplyOrOutHouse) {
  server->SetFaults(GetParam().fault);
  std::optional<AdSourceType> got;
  ORQAds::GetAdSource(4, [&](AdSourceType s) { got = s; });
  // The callback has to come even when the request fails, and the limit of 4 leaves room for the
  // reply that is held back by 1500 ms.
  ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }, 4));
  EXPECT_EQ(*got, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdSourceTest,
    ::testing::Values(SourceCase{"zero", R"([{"path":"/api/ads/getAdSource","status":200,"body":"0"}])", AdSourceType::InHouse},
                      SourceCase{"text", R"([{"path":"/api/ads/getAdSource","status":200,"body":"abc"}])",
                                 AdSourceType::OutHouse},
                      SourceCase{"slow", R"([{"path":"/api/ads/getAdSource","latencyMs":1500}])", AdSourceType::OutHouse},
                      SourceCase{"error", R"([{"path":"/api/ads/getAdSource","status":500}])", AdSourceType::OutHouse}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InhouseCampaignTest, NothingIsRequestedWhileLoggedOut) {
  core->OnMaintain.Add([](const std::string&) {});
  // A maintenance reply to an ordinary request is what logs the core out here. No controller is
  // created, so a campaign request in the log could only come from the call below.
  server->SetFaults(R"([{"path":"/api/time/utctime","maintenance":"m"}])");
  core->StartRequest<std::string>(RequestInfo(server->BaseUrl() + "/api/time/utctime", "GET"), nullptr, nullptr, false);
  ASSERT_TRUE(PumpUntil([&] { return !core->IsLoggedIn(); }));
  bool called = false;
  ORQAds::RequestAdsCampaign([&](std::optional<Campaign>) { called = true; }, [&](int64_t, const std::string&) { called = true; });
  // Neither callback may run, so there is nothing to wait for; pumping a while gives a stray
  // request the time to show up.
  PumpFor(0.2);
  EXPECT_FALSE(called);
  EXPECT_EQ(CountRequests("GET", "/api/ads/request"), 0);
}

}  // namespace orq::test
