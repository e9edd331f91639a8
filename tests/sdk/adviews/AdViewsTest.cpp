/*
 * Runs the ad views against a test server and a stepped frame loop, from a seeded campaign to what
 * the player sees and what gets reported. StartAds writes the media to disk, seeds the server,
 * then creates the controller and waits for it to settle, so a test must change the media map
 * before calling it. Each test then opens a view, steps time with the runner, and reads the skin's
 * elements, the sprite pixels, the last opened link and the server's interaction list. Time moves
 * only with the runner's steps, and Click spends two frames itself, so the frame counts in a test
 * add up across its calls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AdsTestBase.h"
#include "TestMedia.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Image.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/Text.h"
#include "platform/ui/Button.h"
#include "platform/system/Localization.h"
#include "sdk/ads/ORQAdsIcon.h"
#include "sdk/ads/ORQAdsIconView.h"
#include "sdk/ads/ORQInterstitialAds.h"
#include "sdk/ads/ORQInterstitialAdsView.h"
#include "sdk/ads/ORQVideoAds.h"
#include "sdk/ads/ORQVideoAdsView.h"

namespace orq::test {
namespace {

constexpr uint32_t kPictureRgba = 0x2e86deff;
constexpr uint32_t kIconRgba = 0xe74c3cff;

// The campaign's media are real picture files served by the backend and downloaded
// into the cache before each test; a test may swap in its own files first.
class AdViewsTest : public AdsTestBase {
 protected:
  void SetUp() override {
    AdsTestBase::SetUp();
    // 9:16 like the screen, so the picture fills it.
    media["pic.png"] = TestMedia::SolidPng(90, 160, kPictureRgba);
    media["icon.png"] = TestMedia::SolidPng(64, 64, kIconRgba);
    // Delays are in hundredths of a second: red for 100 ms, then blue for 200 ms, so one pass
    // takes 300 ms.
    media["video.gif"] = TestMedia::Gif(9, 16, {{0xff0000, 10}, {0x0000ff, 20}});
  }
  void TearDown() override {
    AdsTestBase::TearDown();
  }
  // Serves `media` under the campaign's names and lets the controller cache them.
  void StartAds() {
    const auto src = dataDir / "media-src";
    std::filesystem::create_directories(src);
    std::string list;
    for (const auto& [name, bytes] : media) {
      // The stream is a temporary, so the file is flushed and closed at the end of this statement,
      // before the server is pointed at the directory.
      std::ofstream(src / name, std::ios::binary) << bytes;
      list += std::string(list.empty() ? "" : ",") + R"({"name":")" + name + R"(","contentType":"image/png","file":")" +
              name + R"("})";
    }
    // The type numbers return in the report checks: 4 is the full-screen picture, 1 the icon tile
    // and 6 the video. Each ad has its own install link, so the last opened link tells which ad
    // was clicked.
    server->ApplySeed(R"({"media":[)" + list + R"(],"campaigns":[{"id":"camp-1","pknId":"com.other","ads":[
        {"type":4,"url":"/api/ads/media/pic.png","name":"pic.png","installLink":"https://store/pic"},
        {"type":1,"url":"/api/ads/media/icon.png","name":"icon.png","installLink":"https://store/icon"},
        {"type":6,"url":"/api/ads/media/video.gif","name":"video.gif","installLink":"https://store/video"}]}]})",
                      src.string());
    controller = CreateController();
    ASSERT_TRUE(Settle(controller));
    ASSERT_TRUE(controller->GetAdsData(ORQAdsType::AdFullPortrait));
  }
  // Counts what the server has received so far for this campaign. In these tests act 1 is a show
  // and act 2 a click, so Reports(2, 4) counts clicks on the interstitial.
  int Reports(int act, int type) const {
    int n = 0;
    for (const auto& r : server->AdInteractions()) n += r.act == act && r.type == type && r.campaignId == "camp-1";
    return n;
  }
  // Reports reach the server some time after the action, so this pumps until at least n are there.
  // It does not notice extra ones; a test that cares about duplicates compares Reports with an
  // exact number.
  bool WaitReports(int act, int type, int n) {
    return PumpUntil([&] { return Reports(act, type) >= n; });
  }
  // A press and release at the middle of the element, as the window would send them.
  void Click(plat::Component* element) {
    plat::Rect r = element->gameObject()->GetComponent<plat::RectTransform>()->GetScreenRect();
    float x = r.x + r.width / 2, y = r.y + r.height / 2;
    // Down and up go into separate frames so that the UI handles the press before it sees the
    // release.
    plat::Input::InjectPointerDown(x, y);
    runner.RunFrames(1);
    plat::Input::InjectPointerUp(x, y);
    runner.RunFrames(1);
  }
  static bool Shown(plat::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
  // Packs the pixel as 0xRRGGBBAA, the layout of the colour constants above. A missing image gives
  // 0, which looks the same as a fully transparent black pixel.
  static uint32_t SpritePixel(const std::string& key, int x, int y) {
    const plat::RgbaImage* img = plat::SpriteLibrary::Get().Image(key);
    if (!img) return 0;
    const uint8_t* p = img->At(x, y);
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
  }

  std::map<std::string, std::string> media;
  AdInhouseController* controller = nullptr;
};

TEST_F(AdViewsTest, InterstitialShowsPictureCountsDownThenCloses) {
  StartAds();
  int closed = 0;
  controller->ShowInterstitial([&] { ++closed; });
  auto* view = plat::GameObject::FindObjectOfType<ORQInterstitialAds>();
  ASSERT_NE(view, nullptr);
  auto* skin = view->GetComponent<ORQInterstitialAdsView>();
  ASSERT_NE(skin, nullptr) << "the default template carries the skin";
  runner.RunFrames(1);

  ASSERT_TRUE(Shown(skin->adsImage())) << skin->imageError();
  // The middle of the 90x160 picture.
  EXPECT_EQ(SpritePixel(skin->adsImage()->sprite, 45, 80), kPictureRgba);
  EXPECT_EQ(plat::SpriteLibrary::Get().Size(skin->adsImage()->sprite), (plat::Vector2{90, 160}));

  // A press where the close button will be, during the countdown, does nothing.
  Click(skin->countDown().text);
  // With the first frame and the two spent in Click this makes 61 frames, so the count has just
  // gone from 5 to 4. Adding a step above means taking its frames off here.
  runner.RunFrames(58);  // one second after the view started
  for (const char* text : {"4", "3", "2", "1"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(Shown(skin->countDown().text));
    EXPECT_EQ(skin->countDown().text->text, text);
    // The ring shows the share of the five seconds that is left: 0.8 at "4", down to 0.2 at "1".
    EXPECT_NEAR(skin->countDown().fill->fillAmount, std::stof(text) / 5, 1e-6);
    EXPECT_FALSE(Shown(skin->closeButton()));
    // The pass for "1" also runs the last second, so after the loop the countdown is over and the
    // close button has taken its place.
    runner.RunSeconds(1);
  }
  EXPECT_FALSE(Shown(skin->countDown().text));
  ASSERT_TRUE(Shown(skin->closeButton()));
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(Reports(2, 4), 0) << "the press on the countdown was no ad click";

  // The same kind of press that did nothing during the countdown now opens the store, and it
  // leaves the view open for the close button.
  Click(skin->adArea());
  EXPECT_EQ(plat::UrlOpener::LastOpened(), "https://store/pic");
  EXPECT_TRUE(WaitReports(2, 4, 1));
  Click(skin->closeButton());
  runner.RunFrames(1);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(plat::GameObject::FindObjectOfType<ORQInterstitialAds>(), nullptr);
  // An exact count, taken after the click report has arrived, so a second show report received by
  // then would fail the test.
  EXPECT_EQ(Reports(1, 4), 1) << "one show report";
}

TEST_F(AdViewsTest, RenderedInterstitialShowsThePictureAndTheBadge) {
  StartAds();
  // 270x480 is 9:16 like the picture, which therefore fills it at three times its size.
  auto renderer = plat::Renderer::CreateSoftware(270, 480);
  ASSERT_NE(renderer, nullptr);
  renderer->Render();
  // Taken before the ad opens, as the reference for counting changed pixels.
  const plat::RgbaImage before = renderer->ReadPixels();

  controller->ShowInterstitial(nullptr);
  runner.RunFrames(1);
  renderer->Render();
  const plat::RgbaImage after = renderer->ReadPixels();
  // Compares red, green and blue with a tolerance of 3 steps each and ignores alpha. The channels
  // are widened to int so that a difference can go below zero.
  auto near = [](const uint8_t* p, uint32_t rgba) {
    return std::abs(p[0] - int(rgba >> 24)) <= 3 && std::abs(p[1] - int((rgba >> 16) & 0xff)) <= 3 &&
           std::abs(p[2] - int((rgba >> 8) & 0xff)) <= 3;
  };
  int picture = 0, changed = 0;
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x) {
      picture += near(after.At(x, y), kPictureRgba);
      changed += std::memcmp(after.At(x, y), before.At(x, y), 3) != 0;
    }
  const int total = after.width() * after.height();
  // For 270x480 that is more than 103680 of 129600 pixels, which leaves room for the badge and
  // other elements drawn over the picture.
  EXPECT_GT(picture, total * 8 / 10) << "the picture covers the screen";
  // Guards the count above: a screen that had the picture's colour beforehand would pass that one
  // without anything being drawn.
  EXPECT_GT(changed, total * 8 / 10);
  // Top right: the countdown badge, not the picture.
  EXPECT_FALSE(near(after.At(after.width() - 28, 28), kPictureRgba));
  EXPECT_TRUE(near(after.At(after.width() / 2, after.height() / 2), kPictureRgba));
}

TEST_F(AdViewsTest, VideoPlaysItsFramesAndPaysTheRewardAfterTheCountdown) {
  StartAds();
  int rewarded = 0, closed = 0;
  controller->ShowVideoAds([&] { ++rewarded; }, [&] { ++closed; });
  auto* view = plat::GameObject::FindObjectOfType<ORQVideoAds>();
  ASSERT_NE(view, nullptr);
  auto* skin = view->GetComponent<ORQVideoAdsView>();
  ASSERT_NE(skin, nullptr);
  runner.RunFrames(1);

  ASSERT_EQ(skin->frameCount(), 2) << skin->videoError();
  ASSERT_TRUE(Shown(skin->surface()));
  EXPECT_EQ(SpritePixel(skin->surface()->sprite, 4, 8), 0xff0000ffu);
  EXPECT_EQ(skin->countDown().text->text, "15");
  // Eight frames in total since the view opened, enough to leave the red frame but not the blue
  // one.
  runner.RunFrames(7);  // past the first frame's 100 ms
  EXPECT_EQ(skin->currentFrame(), 1);
  EXPECT_EQ(SpritePixel(skin->surface()->sprite, 4, 8), 0x0000ffffu);
  runner.RunFrames(12);  // 300 ms: the sequence starts over
  EXPECT_EQ(skin->currentFrame(), 0);

  // 1 + 7 + 12 + 41 = 61 frames, so one second of the fifteen has gone.
  runner.RunFrames(41);  // one second after the view started
  EXPECT_EQ(skin->countDown().text->text, "14");
  runner.RunSeconds(13);
  EXPECT_EQ(skin->countDown().text->text, "1");
  EXPECT_FALSE(Shown(skin->closeButton())) << "no way out before the reward";
  EXPECT_FALSE(Shown(skin->installButton()));
  EXPECT_EQ(rewarded, 0);
  // The fifteenth second ends the countdown; the reward is paid and both buttons appear together.
  runner.RunSeconds(1);
  EXPECT_EQ(rewarded, 1);
  EXPECT_TRUE(Shown(skin->closeButton()));
  EXPECT_TRUE(Shown(skin->installButton()));
  EXPECT_FALSE(Shown(skin->countDown().text));
  runner.RunFrames(1);
  EXPECT_TRUE(skin->rewardNotice()->activeInHierarchy());

  Click(skin->installButton());
  EXPECT_EQ(plat::UrlOpener::LastOpened(), "https://store/video");
  EXPECT_TRUE(WaitReports(2, 6, 1));
  Click(skin->closeButton());
  runner.RunFrames(1);
  EXPECT_EQ(closed, 1);
  // Closing must not pay a second time.
  EXPECT_EQ(rewarded, 1);
  EXPECT_EQ(plat::GameObject::FindObjectOfType<ORQVideoAds>(), nullptr);
}

// The view's own texts follow the app's language, and read English where the app has none.
TEST_F(AdViewsTest, VideoTextsFollowTheAppLanguage) {
  const struct {
    const char* language;  // "" = no translation tables at all
    const char* badge;
    const char* install;
    const char* reward;
  } cases[] = {
      {"Vietnamese", "QC", "Cài đặt", "Đã nhận thưởng"},
      {"English", "Ad", "Install", "Reward earned"},
      {"", "Ad", "Install", "Reward earned"},
  };
  StartAds();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    // Drops the tables of the previous case; without it the last case would still read the English
    // ones instead of the built-in texts.
    plat::Localization::Reset();
    if (*c.language) plat::Localization::SetLanguage(c.language);
    controller->ShowVideoAds(nullptr, nullptr);
    auto* view = plat::GameObject::FindObjectOfType<ORQVideoAds>();
    ASSERT_NE(view, nullptr);
    auto* skin = view->GetComponent<ORQVideoAdsView>();
    // The true argument includes inactive objects, which is needed because the install button
    // stays hidden until the countdown ends. No frame runs before the labels are read, so the
    // texts must be in place as soon as ShowVideoAds returns.
    auto label = [](plat::Transform* t) { return t->gameObject()->GetComponentInChildren<plat::Text>(true)->text; };
    EXPECT_EQ(label(view->transform()->Find("AdBadge")), c.badge);
    EXPECT_EQ(label(skin->installButton()->transform()), c.install);
    EXPECT_EQ(label(skin->rewardNotice()->transform()), c.reward);
    // Each case must remove its view, or the next FindObjectOfType could return the old one with
    // the previous language.
    plat::Destroy(view->gameObject());
    runner.RunFrames(1);
  }
  // The language is global state, so it is reset for the tests that follow.
  plat::Localization::Reset();
}

TEST_F(AdViewsTest, IconTileAppearsAfterItsDelayAndOpensTheStore) {
  StartAds();
  auto* object = plat::GameObject::Create("AdsIcon");
  auto* icon = object->AddComponent<ORQAdsIcon>();
  // Set before any frame runs. The checks at 1.5 and 2.5 seconds lie on either side of this delay.
  icon->delay = 2;
  auto* skin = object->AddComponent<ORQAdsIconView>();
  runner.RunSeconds(1.5);
  EXPECT_FALSE(skin->iconBackground()->activeInHierarchy());
  runner.RunSeconds(1);
  ASSERT_TRUE(skin->iconBackground()->activeInHierarchy()) << skin->imageError();
  const std::string key = skin->adsImage()->sprite;
  EXPECT_EQ(SpritePixel(key, 32, 32), kIconRgba);
  // The low byte is alpha. The source picture is opaque right into its corners, so a transparent
  // corner shows that the view did the rounding.
  EXPECT_EQ(SpritePixel(key, 0, 0) & 0xff, 0u) << "rounded corners";
  EXPECT_TRUE(WaitReports(1, 1, 1));

  Click(skin->button());
  EXPECT_EQ(plat::UrlOpener::LastOpened(), "https://store/icon");
  EXPECT_TRUE(WaitReports(2, 1, 1));
}

TEST_F(AdViewsTest, UnreadableMediaLeaveTheViewsWorkingWithoutPictures) {
  // Replaced before StartAds, which writes the files. Two are no picture at all; the icon is a
  // valid PNG but 4100 pixels wide, over the limit of 4096, so both kinds of refusal are covered.
  media["pic.png"] = "portrait picture bytes";
  media["icon.png"] = TestMedia::SolidPng(4100, 8, kIconRgba);
  media["video.gif"] = "not a video";
  StartAds();

  int closed = 0;
  controller->ShowInterstitial([&] { ++closed; });
  auto* skin = plat::GameObject::FindObjectOfType<ORQInterstitialAdsView>();
  ASSERT_NE(skin, nullptr);
  runner.RunFrames(1);
  EXPECT_FALSE(Shown(skin->adsImage()));
  EXPECT_NE(skin->imageError().find("not a PNG, JPEG or GIF"), std::string::npos) << skin->imageError();
  EXPECT_EQ(skin->countDown().text->text, "5");
  // The countdown runs without a picture too, so the player can still close the ad.
  runner.RunSeconds(5);
  ASSERT_TRUE(Shown(skin->closeButton()));
  Click(skin->closeButton());
  EXPECT_EQ(closed, 1);

  int rewarded = 0;
  controller->ShowVideoAds([&] { ++rewarded; }, nullptr);
  auto* video = plat::GameObject::FindObjectOfType<ORQVideoAdsView>();
  ASSERT_NE(video, nullptr);
  runner.RunFrames(1);
  EXPECT_EQ(video->frameCount(), 0);
  EXPECT_FALSE(Shown(video->surface()));
  // The reward depends on the countdown, not on frames being played: with none decoded it is still
  // paid after fifteen seconds.
  runner.RunSeconds(15);
  EXPECT_EQ(rewarded, 1);

  auto* object = plat::GameObject::Create("AdsIcon");
  object->AddComponent<ORQAdsIcon>()->delay = 0;
  auto* icon = object->AddComponent<ORQAdsIconView>();
  // With a delay of 0 a tile with a good picture would be due by now, so the missing picture is
  // what keeps it hidden.
  runner.RunFrames(3);
  EXPECT_FALSE(icon->iconBackground()->activeInHierarchy()) << "an icon without its picture stays hidden";
  EXPECT_NE(icon->imageError().find("larger than 4096x4096"), std::string::npos) << icon->imageError();
}

}  // namespace
}  // namespace orq::test
