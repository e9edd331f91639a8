// Where the screens put their parts, as drawn in the 1080 x 1920 reference screen: the parts a
// player reads or presses never cover one another, nor hide under the ads' banner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "game/ui/Panels.h"
#include "game/ui/SceneController.h"
#include "game/ui/Scenes.h"
#include "game/ui/UiFactory.h"
#include "platform/adviews/BannerAdView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/RectMask.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Button.h"

namespace uitest {
namespace {

// The object must carry a RectTransform; the result is in screen units with y growing upwards, so
// y is the bottom edge and yMax the top.
plat::Rect Drawn(const plat::Transform* t) { return t->gameObject()->GetComponent<plat::RectTransform>()->GetScreenRect(); }

bool Overlap(const plat::Rect& a, const plat::Rect& b) {
  const plat::Rect both = plat::RectMask::Intersect(a, b);
  // The shared area must be more than half a unit in both directions, so parts that merely touch
  // are fine: a strip 300 wide and 0.3 high is no overlap.
  return both.width > 0.5f && both.height > 0.5f;
}

bool Inside(const plat::Rect& inner, const plat::Rect& outer) {
  // Allows half a unit of rounding on each side, the same slack as Overlap.
  return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.xMax() <= outer.xMax() + 0.5f &&
         inner.yMax() <= outer.yMax() + 0.5f;
}

class ScreenLayoutTest : public UiFixture {
 protected:
  // By its path from a root object; hidden parts too (a result panel waits inactive).
  plat::Transform* Part(const std::string& path) {
    // "MainMenuCanvas/SafeArea/BtnShop" splits into the root "MainMenuCanvas" and the rest
    // "SafeArea/BtnShop". Without a slash the whole text names the root, and that root is
    // returned.
    const size_t slash = path.find('/');
    plat::GameObject* root = plat::GameObject::Find(path.substr(0, slash));
    plat::Transform* t = root == nullptr ? nullptr : slash == std::string::npos ? root->transform()
                                                                               : root->transform()->Find(path.substr(slash + 1));
    // A fatal assertion cannot be used in a function that returns a value, so this one reports the
    // path and passes null on; callers that go on to use the result assert it themselves.
    EXPECT_NE(t, nullptr) << path;
    return t;
  }
};

TEST_F(ScreenLayoutTest, MenuBottomRowStaysClearOfTheOpenedCollapsibleBanner) {
  CreateCore(12);
  RegisterCountingScenes(nullptr, [] { game::Scenes::BuildMainMenu(); });
  loader->LoadScene("MainMenu", true, true);
  Run(0.1);
  plat::GameObject* ads = game::UiFactory::Canvas("AdCanvas", false);
  plat::BannerAdView* banner = plat::BannerAdView::Create(ads->transform(), "menu", "unit", true);
  // The check needs the banner in its opened form; folded, it would cover less and the row could
  // pass without being tested.
  ASSERT_TRUE(banner->expanded());
  const plat::Rect body = Drawn(banner->transform());
  // The fold button is a separate rectangle from the banner's body, so each part is held against
  // both.
  const plat::Rect fold = Drawn(banner->collapseButton()->transform());
  const std::string row = "MainMenuCanvas/SafeArea/";
  for (const char* part : {"BtnStart", "BtnShop", "BtnShop/Caption", "BtnSkin", "BtnSkin/Caption"}) {
    const plat::Transform* t = Part(row + part);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(Overlap(Drawn(t), body)) << part << " under the banner";
    EXPECT_FALSE(Overlap(Drawn(t), fold)) << part << " under the banner's fold button";
  }
  // Play keeps a clear gap over the banner, not its bottom edge on the banner's top.
  EXPECT_GE(Drawn(Part(row + "BtnStart")).y - body.yMax(), 60.0f);
}

TEST_F(ScreenLayoutTest, ResultPanelPartsStandApartInsideTheirSheet) {
  CreateCore(12);
  RegisterCountingScenes([] { game::Scenes::BuildGamePlayScreen(); });
  loader->LoadScene("MainGame", true, true);
  Run(0.1);
  struct Form {
    const char* sheet;
    // Paths relative to the sheet. The win sheet has two forms because its Default and SkinGift
    // contents are alternatives: each is compared with the shared ribbon and coin area, but not
    // with the other.
    std::vector<std::string> parts;  // under the sheet
  };
  const std::string machine = "GamePlayCanvas/SafeArea/UIStateMachine/";
  for (const Form& f :
       {Form{"WinState/Sheet", {"Ribbon", "CoinArea", "Default/Stars", "Default/LevelText", "Default/BtnX5", "Default/BtnNext"}},
        Form{"WinState/Sheet",
             {"Ribbon", "CoinArea", "SkinGift/NewSkin", "SkinGift/IconSkin", "SkinGift/BtnClaim", "SkinGift/BtnContinue"}},
        Form{"LoseState/Sheet", {"Ribbon", "Broken", "LevelText", "BtnReplay", "BtnSkip", "BtnHome"}}}) {
    // No result is opened: the sheets are measured in place while the result panels are inactive.
    const plat::Transform* sheet = Part(machine + f.sheet);
    ASSERT_NE(sheet, nullptr);
    std::vector<plat::Rect> rects;
    for (const std::string& p : f.parts) {
      const plat::Transform* t = Part(machine + f.sheet + "/" + p);
      ASSERT_NE(t, nullptr);
      rects.push_back(Drawn(t));
      // The ribbon may stick out over the edge of its sheet, but it still has to keep clear of the
      // other parts.
      if (p != "Ribbon") {
        EXPECT_TRUE(Inside(rects.back(), Drawn(sheet))) << f.sheet << "/" << p << " leaves its sheet";
      }
    }
    // Compares each pair once: six parts give 15 pairs per form. The rectangles stay in the order
    // of parts, so the same index names the part in the message.
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j)
        EXPECT_FALSE(Overlap(rects[i], rects[j])) << f.sheet << ": " << f.parts[i] << " covers " << f.parts[j];
  }
  // The earned coins beside the counter stay on the win sheet.
  EXPECT_TRUE(Inside(Drawn(Part(machine + "WinState/Sheet/CoinArea/EarnText")), Drawn(Part(machine + "WinState/Sheet"))));
}

TEST_F(ScreenLayoutTest, SkinListRunsBetweenThePreviewAndTheBanner) {
  CreateCore(12);
  plat::GameObject* canvas = game::UiFactory::Canvas("Canvas");
  // The panel is placed straight into a safe area, without a menu scene; the core objects are
  // enough for it to fill its list.
  plat::Instantiate(game::Panels::SkinPopUp(), game::UiFactory::SafeAreaOf(canvas));
  Run(0.5);
  const std::string sheet = "Canvas/SafeArea/SkinPopUp/Sheet/";
  const plat::Rect view = Drawn(Part(sheet + "ScrollView"));
  // Without a mask, rows scrolled out of the view would be drawn over the preview above and the
  // banner area below.
  EXPECT_NE(Part(sheet + "ScrollView")->gameObject()->GetComponent<plat::RectMask>(), nullptr) << "the list is not clipped";
  // No banner is shown in this test. The room it needs is taken from its height constant, plus a
  // gap of 20.
  EXPECT_GE(view.y, plat::BannerAdView::kHeight + 20) << "the last row would sit under the banner";
  for (const char* above : {"BtnUse", "Stage", "CoinArea", "Ribbon"})
    EXPECT_FALSE(Overlap(view, Drawn(Part(sheet + above)))) << above;
  EXPECT_FALSE(Overlap(Drawn(Part(sheet + "BtnUse")), Drawn(Part(sheet + "Stage")))) << "Use covers the preview";
  EXPECT_TRUE(Inside(Drawn(Part(sheet + "BtnUse")), Drawn(Part("Canvas/SafeArea/SkinPopUp/Sheet"))));
}

}  // namespace
}  // namespace uitest
