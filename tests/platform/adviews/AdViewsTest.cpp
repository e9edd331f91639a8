// The ad overlay as the stand-in SDKs' view: what the player sees and what their presses do.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <set>

#include "platform/adviews/AdOverlay.h"
#include "platform/adviews/BannerAdView.h"
#include "platform/adviews/FullScreenAdView.h"
#include "platform/adviews/NativeAdPanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/host/PlatformHost.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shape.h"
#include "platform/render/Text.h"
#include "platform/standins/AdPresenter.h"
#include "platform/standins/AppOpenAd.h"
#include "platform/standins/MediationSdk.h"
#include "platform/standins/MobileAds.h"
#include "platform/standins/MobileAdsTypes.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Log.h"
#include "platform/standins/StandinSettings.h"
#include "platform/system/Settings.h"
#include "platform/ui/Button.h"

namespace plat {
namespace {

constexpr const char* kInter = "inter-unit";
constexpr const char* kRewarded = "rewarded-unit";

class AdViewsTest : public ::testing::Test {
 protected:
  plat::PlatformHost host;
  void SetUp() override {
    Log::SetConsole(false);
    host.ResetAll();
    Settings::Clear();
    StandinSettings::Reset();
    // Must follow the Reset above, which would undo it. With no latency the loads finish well
    // within the limits given to RunUntil.
    StandinSettings::ads().latency = 0;
    // At the reference size the screen rects can be compared directly with layout constants such
    // as BannerAdView::kWidth.
    Screen::SetResolution(Screen::kReferenceWidth, Screen::kReferenceHeight);
    std::random_device rd;
    // The random suffix keeps test processes that run side by side out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("spire-adviews-test-" + std::to_string(rd()));
    DataFolder::SetRoot(dir_);
  }
  void TearDown() override {
    host.ResetAll();
    Settings::Clear();
    StandinSettings::Reset();
    // The root is released before the folder is deleted, so that DataFolder does not go on
    // pointing at a removed directory.
    DataFolder::SetRoot({});
    std::filesystem::remove_all(dir_);
  }

  // A fresh start for the next case of a table.
  void Restart() {
    TearDown();
    SetUp();
  }

  // A negative value leaves closing to the player; a positive one is the time after which the
  // overlay acts by itself. The single frame lets the new overlay start before an ad is shown.
  AdOverlay* Install(double autoCloseSeconds = -1) {
    overlay_ = AdOverlay::Install("Spire Siege", autoCloseSeconds);
    runner.RunFrames(1);
    return overlay_;
  }

  // An initialised mediation SDK with one loaded ad of the unit.
  void LoadMediation(const std::string& unit, bool rewarded) {
    // A failed ASSERT here leaves only this helper and the test carries on, so callers still check
    // that a view exists before using it.
    MediationSdk& sdk = MediationSdk::Get();
    sdk.InitializeSdk();
    ASSERT_TRUE(runner.RunUntil([&] { return sdk.IsInitialized(); }, 2));
    if (rewarded) {
      sdk.LoadRewardedAd(unit);
      ASSERT_TRUE(runner.RunUntil([&] { return sdk.IsRewardedAdReady(unit); }, 2));
    } else {
      sdk.LoadInterstitial(unit);
      ASSERT_TRUE(runner.RunUntil([&] { return sdk.IsInterstitialReady(unit); }, 2));
    }
  }

  // Presses the centre of the object's screen rect through the input system, not by calling the
  // button, so position and visibility count too. Down and up get a frame each, so that they are
  // seen as two separate changes.
  void ClickObject(const GameObject* g) {
    const Rect r = g->GetComponent<RectTransform>()->GetScreenRect();
    const float x = r.x + r.width * 0.5f, y = r.y + r.height * 0.5f;
    Input::InjectPointerDown(x, y);
    runner.RunFrames(1);
    Input::InjectPointerUp(x, y);
    runner.RunFrames(1);
  }

  HeadlessRunner runner;
  // Not owned: the overlay lives on its game object. Each Install replaces the pointer, so it must
  // not be used after that object is destroyed or the engine reset.
  AdOverlay* overlay_ = nullptr;
  std::filesystem::path dir_;
};

TEST_F(AdViewsTest, InterstitialCountsDownAndClosesOnlyThroughItsButton) {
  Install();
  LoadMediation(kInter, false);
  int hidden = 0;
  MediationSdk::Get().OnInterstitialHiddenEvent.Add([&](const std::string&, const MediationAdInfo&) { ++hidden; });
  MediationSdk::Get().ShowInterstitial(kInter, "win_to_next");
  runner.RunFrames(1);

  FullScreenAdView* view = overlay_->TopFullScreen();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->ad().format, "INTER");
  EXPECT_EQ(view->countdownText()->text, "Close in 5");
  EXPECT_FALSE(view->closeVisible());
  EXPECT_EQ(AdPresenter::FullScreenShowing(), 1);

  runner.RunSeconds(2);
  // About 2 of the 5 seconds are gone, which leaves 3 on the label.
  EXPECT_EQ(view->countdownText()->text, "Close in 3");
  // Called directly because a hidden button cannot be clicked; the view itself has to refuse.
  view->PressClose();  // not closable yet
  EXPECT_FALSE(view->isClosed());

  // 2 + 3.1 = 5.1 seconds in all, just past the 5 second countdown.
  runner.RunSeconds(3.1);
  ASSERT_TRUE(view->closeVisible());
  runner.RunSeconds(5);  // the view waits for the player
  EXPECT_EQ(hidden, 0);
  ClickObject(view->closeButton()->gameObject());
  EXPECT_EQ(hidden, 1);
  // The hidden event has already fired during the click, but the view's object needs further
  // frames to go away.
  runner.RunFrames(2);
  EXPECT_EQ(overlay_->TopFullScreen(), nullptr);
  EXPECT_EQ(AdPresenter::FullScreenShowing(), 0);
}

TEST_F(AdViewsTest, RewardedPaysOnlyWhenClosedAfterTheCountdown) {
  struct Case {
    const char* name;
    double closeAfter;
    int rewards;
  };
  // The countdown lasts 5 seconds: closing at 2.0 falls short of it and pays nothing, closing at
  // 5.2 is past it and pays once. The hidden event must fire once in both cases.
  const Case cases[] = {{"closed early", 2.0, 0}, {"watched", 5.2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Install();
    LoadMediation(kRewarded, true);
    int rewards = 0, hidden = 0;
    MediationSdk& sdk = MediationSdk::Get();
    sdk.OnRewardedAdReceivedRewardEvent.Add(
        [&](const std::string&, const MediationReward&, const MediationAdInfo&) { ++rewards; });
    sdk.OnRewardedAdHiddenEvent.Add([&](const std::string&, const MediationAdInfo&) { ++hidden; });
    sdk.ShowRewardedAd(kRewarded);
    runner.RunFrames(1);
    FullScreenAdView* view = overlay_->TopFullScreen();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->countdownText()->text, "Reward in 5");
    ASSERT_TRUE(view->closeVisible());  // may be given up at any time
    runner.RunSeconds(c.closeAfter);
    ClickObject(view->closeButton()->gameObject());
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_EQ(hidden, 1);
  }
}

TEST_F(AdViewsTest, AutoCloseActsForAbsentPlayer) {
  struct Case {
    const char* name;
    bool rewarded, closeEarly;
    // An upper limit, not the exact moment: the ad must still be open 0.6 seconds before it.
    double closedBy;  // seconds after the show
    int rewards;
  };
  // A full view closes after the 5 second countdown plus the 0.5 given to Install, about 5.5
  // seconds. The checks at 5.2 (open) and 5.8 (closed) lie on either side of that. The ad cut
  // short is checked at 2.2 and 2.8, before the countdown could end, and so pays nothing.
  const Case cases[] = {{"interstitial", false, false, 5.8, 0},
                        {"rewarded", true, false, 5.8, 1},
                        {"rewarded cut short", true, true, 2.8, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    if (c.closeEarly) StandinSettings::ads().closeEarly = true;
    Install(0.5);
    LoadMediation(c.rewarded ? kRewarded : kInter, c.rewarded);
    MediationSdk& sdk = MediationSdk::Get();
    int rewards = 0, hidden = 0;
    sdk.OnRewardedAdReceivedRewardEvent.Add(
        [&](const std::string&, const MediationReward&, const MediationAdInfo&) { ++rewards; });
    sdk.OnRewardedAdHiddenEvent.Add([&](const std::string&, const MediationAdInfo&) { ++hidden; });
    // Both kinds of ad feed the same counter, which works because a round shows only one of them.
    sdk.OnInterstitialHiddenEvent.Add([&](const std::string&, const MediationAdInfo&) { ++hidden; });
    if (c.rewarded) {
      sdk.ShowRewardedAd(kRewarded);
    } else {
      sdk.ShowInterstitial(kInter);
    }
    runner.RunSeconds(c.closedBy - 0.6);
    EXPECT_EQ(hidden, 0);
    runner.RunSeconds(0.6);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(rewards, c.rewards);
  }
}

TEST_F(AdViewsTest, BannersSitAtTheBottomAndTheCollapsibleOneFolds) {
  Install();
  MediationSdk& sdk = MediationSdk::Get();
  sdk.InitializeSdk();
  ASSERT_TRUE(runner.RunUntil([&] { return sdk.IsInitialized(); }, 2));
  sdk.CreateBanner("banner-unit", MediationSdk::BannerPosition::BottomCenter);
  sdk.ShowBanner("banner-unit");
  ASSERT_TRUE(runner.RunUntil([&] { return overlay_->Banner("mediation") != nullptr; }, 2));
  runner.RunFrames(1);
  Rect r = overlay_->Banner("mediation")->GetComponent<RectTransform>()->GetScreenRect();
  // Screen y grows upward from the bottom edge, so a rect at 0, 0 sits in the bottom left corner.
  EXPECT_FLOAT_EQ(r.x, 0);
  EXPECT_FLOAT_EQ(r.y, 0);
  EXPECT_FLOAT_EQ(r.width, BannerAdView::kWidth);
  EXPECT_FLOAT_EQ(r.height, BannerAdView::kHeight);
  sdk.HideBanner("banner-unit");
  runner.RunFrames(1);
  EXPECT_EQ(overlay_->Banner("mediation"), nullptr);

  // The last two arguments say whether the banner is shown and whether it is collapsible.
  AdPresenter::SetBanner("collapsible", "collapsible-unit", true, true);
  runner.RunFrames(1);
  BannerAdView* banner = overlay_->Banner("collapsible");
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->expanded());
  EXPECT_FLOAT_EQ(banner->GetComponent<RectTransform>()->GetScreenRect().height, BannerAdView::kExpandedHeight);
  ClickObject(banner->collapseButton()->gameObject());
  runner.RunFrames(1);
  EXPECT_FALSE(banner->expanded());
  r = banner->GetComponent<RectTransform>()->GetScreenRect();
  EXPECT_FLOAT_EQ(r.y, 0);
  EXPECT_FLOAT_EQ(r.height, BannerAdView::kHeight);
  // Shown again after a hide as collapsible: open once more.
  AdPresenter::SetBanner("collapsible", "collapsible-unit", false, false);
  AdPresenter::SetBanner("collapsible", "collapsible-unit", true, true);
  // No frame has run since the hide and the old pointer is still in use: the view is kept while
  // hidden, and it opens within the SetBanner call.
  EXPECT_TRUE(banner->expanded());
}

TEST_F(AdViewsTest, BannerKindIsWhatTheShowingAsksNotItsOwner) {
  Install();
  // Each row shows the collapsible owner's banner after hiding it; the view is reused.
  const struct { bool collapsible; bool sameUnit; bool expanded; float height; } rows[] = {
      {false, true, false, BannerAdView::kHeight},  // a plain load on a fresh view
      {true, true, true, BannerAdView::kExpandedHeight},
      {false, true, false, BannerAdView::kHeight},  // plain after collapsible: the strip again
      {false, false, false, BannerAdView::kHeight},
      {true, false, true, BannerAdView::kExpandedHeight},
  };
  // The rows form a sequence without a Restart, so each starts from what the one before left
  // behind. The third row, for instance, must fold a banner that the second opened.
  int row = 0;
  for (const auto& c : rows) {
    SCOPED_TRACE(row++);
    // The hide passes "unit" even after a row that showed "other-unit": the banner belongs to its
    // owner, whatever unit it carries.
    AdPresenter::SetBanner("collapsible", "unit", false, false);
    AdPresenter::SetBanner("collapsible", c.sameUnit ? "unit" : "other-unit", true, c.collapsible);
    runner.RunFrames(1);
    BannerAdView* banner = overlay_->Banner("collapsible");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->expanded(), c.expanded);
    // The collapse button must exist exactly while the banner is open.
    EXPECT_EQ(banner->collapseButton() != nullptr, c.expanded);
    EXPECT_FLOAT_EQ(banner->GetComponent<RectTransform>()->GetScreenRect().height, c.height);
  }
  // Still shown, asked again as plain: an open banner is left as the player sees it.
  AdPresenter::SetBanner("collapsible", "other-unit", true, false);
  // The last row left the banner open. The same plain request folds it in the third row only
  // because a hide came in between.
  EXPECT_TRUE(overlay_->Banner("collapsible")->expanded());
}

TEST_F(AdViewsTest, UnattendedRunsFoldTheCollapsibleBanner) {
  Install(0.5);
  AdPresenter::SetBanner("collapsible", "collapsible-unit", true, true);
  // Still open at 0.4 seconds past the constant and folded at 0.6, which puts the fold around the
  // 0.5 given to Install.
  runner.RunSeconds(AdOverlay::kAutoCollapseAfter + 0.4);
  ASSERT_NE(overlay_->Banner("collapsible"), nullptr);
  EXPECT_TRUE(overlay_->Banner("collapsible")->expanded());
  runner.RunSeconds(0.2);
  EXPECT_FALSE(overlay_->Banner("collapsible")->expanded());
}

TEST_F(AdViewsTest, NativePanelShowsItsBoundParts) {
  GameObject* canvas = GameObject::Create("Screen");
  canvas->AddComponent<Canvas>();
  GameObject* slot = GameObject::Create("NativeAds", canvas->transform());
  auto* rt = slot->AddComponent<RectTransform>();
  rt->sizeDelta = {1000, 260};
  NativeAdPanel* panel = NativeAdPanel::Build(slot->transform());
  using P = NativeAdPanel::Part;
  std::string headline = "AD Loading ...";
  std::shared_ptr<AdPicture> icon;
  // The bindings are functions that the panel asks again as frames run. Headline and icon are
  // captured by reference, so changing the local variable is enough to change the panel.
  panel->BindText(P::Headline, [&] { return headline; });
  panel->BindText(P::Advertiser, [] { return std::string("Stand-in Advertiser"); });
  panel->BindText(P::CallToAction, [] { return std::string("INSTALL"); });
  panel->BindPicture(P::Icon, [&] { return icon; });
  int presses = 0;
  panel->onCallToAction = [&] { ++presses; };
  runner.RunFrames(1);
  // The content starts switched off, yet the headline is already filled in. Turning the content on
  // is left to the panel's user, as done below.
  EXPECT_FALSE(panel->content()->activeSelf());
  EXPECT_EQ(panel->TextOf(P::Headline)->text, "AD Loading ...");

  headline = "Spire Siege stand-in ad";
  icon = std::make_shared<AdPicture>(AdPicture{"native_icon", 128, 128});
  panel->content()->SetActive(true);
  runner.RunFrames(1);
  EXPECT_EQ(panel->TextOf(P::Headline)->text, "Spire Siege stand-in ad");
  EXPECT_EQ(panel->TextOf(P::Advertiser)->text, "Stand-in Advertiser");
  EXPECT_EQ(panel->TextOf(P::CallToAction)->text, "INSTALL");
  EXPECT_GT(panel->PictureOf(P::Icon)->color.a, 0.5f);
  // Every part lies inside the panel's rect.
  const Rect outer = rt->GetScreenRect();
  // Relies on the parts being numbered from 0 without gaps. The small tolerance on the far edges
  // absorbs float rounding in the sums.
  for (int i = 0; i < NativeAdPanel::kPartCount; ++i) {
    const Rect part = panel->PartObject(static_cast<P>(i))->GetComponent<RectTransform>()->GetScreenRect();
    EXPECT_GE(part.x, outer.x);
    EXPECT_LE(part.x + part.width, outer.x + outer.width + 0.01f);
    EXPECT_GE(part.y, outer.y);
    EXPECT_LE(part.y + part.height, outer.y + outer.height + 0.01f);
  }
  ClickObject(panel->PartObject(P::CallToAction));
  EXPECT_EQ(presses, 1);

  icon.reset();  // an ad without an icon leaves the slot empty
  runner.RunFrames(1);
  // The picture is made transparent rather than removed, so PictureOf still returns it.
  EXPECT_EQ(panel->PictureOf(P::Icon)->color.a, 0);
}

TEST_F(AdViewsTest, AppOpenCoverShowsTheAppAndContinues) {
  Install();
  std::shared_ptr<AppOpenAd> ad;
  // Copying the shared pointer keeps the ad alive after the callback returns. On a failed load
  // `ad` stays null, and the wait below fails the test.
  AppOpenAd::Load("app-open-unit", AdRequest{}, [&](std::shared_ptr<AppOpenAd> a, std::optional<AdError>) { ad = a; });
  ASSERT_TRUE(runner.RunUntil([&] { return ad != nullptr; }, 2));
  int closed = 0;
  ad->OnAdFullScreenContentClosed.Add([&] { ++closed; });
  ad->Show();
  runner.RunFrames(1);
  FullScreenAdView* view = overlay_->TopFullScreen();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isAppOpen());
  // There is no countdown here: the cover can be left from its first frame.
  ASSERT_TRUE(view->closeVisible());
  auto* name = view->transform()->Find("AppName")->gameObject()->GetComponent<Text>();
  EXPECT_EQ(name->text, "Spire Siege");
  ClickObject(view->continueButton()->gameObject());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(AdPresenter::FullScreenShowing(), 0);
}

TEST_F(AdViewsTest, RemovedOverlayHandsBackToSelfClosingAds) {
  Install();
  EXPECT_EQ(AdPresenter::View(), overlay_);
  // From the next frame on overlay_ points to a destroyed object, so the last check asks
  // AdPresenter and leaves the pointer alone.
  Destroy(overlay_->gameObject());
  runner.RunFrames(1);
  EXPECT_EQ(AdPresenter::View(), nullptr);
}

// A rendered frame: the interstitial covers a bright game screen with its dim and creative.
TEST_F(AdViewsTest, RenderedInterstitialCoversTheGameScreen) {
  // The final 0 means that a driver already set in the environment is kept.
  setenv("SDL_RENDER_DRIVER", "software", 0);
  GameObject* screen = GameObject::Create("GameScreen");
  // A high order makes the test stricter: the ad has to draw above a canvas at 100, not just above
  // the default.
  screen->AddComponent<Canvas>()->sortingOrder = 100;
  auto* fill = GameObject::Create("Fill", screen->transform())->AddComponent<Image>();
  fill->gameObject()->AddComponent<RectTransform>()->StretchToParent();
  fill->color = Color(1, 0, 0, 1);
  Install();
  auto renderer = Renderer::CreateSoftware(270, 480);
  ASSERT_NE(renderer, nullptr);
  renderer->Render();
  const RgbaImage before = renderer->ReadPixels();
  ASSERT_FALSE(before.empty());
  // Taken with the overlay installed but no ad showing, so the later darkening can only come from
  // the ad.
  EXPECT_GT(before.At(10, 10)[0], 200);  // the red game screen

  LoadMediation(kInter, false);
  MediationSdk::Get().ShowInterstitial(kInter);
  // Also far short of the 5 second countdown, so the ad is still up when the frame is drawn.
  runner.RunSeconds(0.5);  // past the fade-in
  renderer->Render();
  const RgbaImage frame = renderer->ReadPixels();
  // Near the left edge at half height, outside the block sampled below for the creative.
  const uint8_t* corner = frame.At(10, 240);  // the dim over the red
  EXPECT_LT(corner[0], 60);
  // The creative: many colours at the centre of the screen.
  std::set<uint32_t> colours;
  // Every third pixel of a central block: 80 rows by 50 columns, 4000 samples.
  for (int y = 120; y < 360; y += 3)
    for (int x = 60; x < 210; x += 3) {
      const uint8_t* p = frame.At(x, y);
      // Packs red, green and blue into one number so that the set counts distinct colours; pure
      // red becomes 0xFF0000. Alpha is left out.
      colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
    }
  // A flat fill would give a single colour, so more than 30 shows that a real picture was drawn.
  EXPECT_GT(colours.size(), 30u);
}

}  // namespace
}  // namespace plat
