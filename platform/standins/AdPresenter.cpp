/*
 * Routes full-screen ads and banners to the installed view, and times full-screen ads itself when
 * there is none. Both full-screen paths end in the same finish callback, which lowers the shared
 * count and reports the result.
 */
#include "platform/standins/AdPresenter.h"

#include <memory>

#include "platform/standins/StandinSettings.h"

namespace plat {

namespace {
IAdView* g_view = nullptr;
int g_showing = 0;
}  // namespace

void AdPresenter::SetView(IAdView* view) { g_view = view; }
IAdView* AdPresenter::View() { return g_view; }
int AdPresenter::FullScreenShowing() { return g_showing; }
void AdPresenter::Reset() {
  g_view = nullptr;
  g_showing = 0;
}

void AdPresenter::ShowFullScreen(const FullScreenAdSpec& ad, std::function<void(bool)> closed) {
  ++g_showing;
  // Exactly one close, whichever path answers.
  auto once = std::make_shared<std::function<void(bool)>>(std::move(closed));
  auto finish = [once](bool watched) {
    if (!*once) return;
    // Moved out and cleared before it runs, so a second answer, even from inside the callback,
    // returns at the check above.
    auto f = std::move(*once);
    *once = nullptr;
    --g_showing;
    f(watched);
  };
  if (g_view != nullptr) {
    g_view->ShowFullScreen(ad, finish);
    return;
  }
  // With early close on, "REWARDED" gives false, while "INTER" and "APPOPEN" still give true.
  const bool watched = !(ad.format == "REWARDED" && StandinSettings::AdsCloseEarly());
  StandinSettings::Deliver(StandinSettings::AdsShowSeconds(), [finish, watched] { finish(watched); });
}

void AdPresenter::SetBanner(const std::string& owner, const std::string& adUnitId, bool visible, bool collapsible) {
  if (g_view != nullptr) g_view->SetBanner(owner, adUnitId, visible, collapsible);
}

}  // namespace plat
