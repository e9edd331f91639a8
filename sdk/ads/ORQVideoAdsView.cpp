/*
 * Draws the video ad and plays its frames. Awake builds the widgets and hooks onStateChanged;
 * Apply follows the view's state and loads the file at the first change that has it playing. After
 * that Update picks the frame from the real time passed since loading, so a slow game skips frames
 * instead of slowing the ad down.
 */
#include "sdk/ads/ORQVideoAdsView.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Image.h"
#include "platform/render/Text.h"
#include "platform/system/Log.h"
#include "platform/ui/Button.h"
#include "sdk/ads/AdInhouseController.h"
#include "sdk/ads/ORQVideoAds.h"

namespace orq {

size_t ORQVideoAdsView::MaxVideoBytes() { return AdInhouseController::kMaxMediaBytes; }

plat::Template ORQVideoAdsView::MakeTemplate(std::string name) {
  return [name](plat::Transform* parent) {
    auto* object = plat::GameObject::Create(name, parent);
    // The view goes first because the skin's Awake looks for it on this object.
    object->AddComponent<ORQVideoAds>();
    object->AddComponent<ORQVideoAdsView>();
    return object;
  };
}

void ORQVideoAdsView::Awake() {
  view_ = GetComponent<ORQVideoAds>();
  if (!view_) {
    plat::Log::Warning("ORQVideoAdsView needs an ORQVideoAds on its object");
    return;
  }
  using P = AdViewParts;
  P::EnsureTopCanvas(gameObject());
  plat::GameObject* backdrop = P::Stretch("VideoArea", transform());
  P::Picture(backdrop, "", plat::Color::black());
  area_ = P::MakeButton(backdrop, [this] { if (view_) view_->OnClickAds(); }, 1);
  surface_ = P::Picture(P::Stretch("VideoPlayer", backdrop->transform()), "", plat::Color::white());
  surface_->preserveAspect = true;
  // Lets presses through to the backdrop's button, which covers the same area.
  surface_->raycastTarget = false;
  surface_->gameObject()->SetActive(false);

  P::Label(P::Rect("AdBadge", transform(), {0, 1}, {0, 1}, {90, -70}, {120, 60}), P::Say("orq_ads_badge", "Ad"), 40);
  count_ = P::MakeCountDown(transform(), {1, 1}, {-110, -110}, 140);
  close_ = P::MakeCloseButton(transform(), {1, 1}, {-110, -110}, 130, [this] { if (view_) view_->OnClickClose(); });
  close_->gameObject()->SetActive(false);

  plat::GameObject* install = P::Rect("InstallBtn", transform(), {0.5f, 0}, {0.5f, 0}, {0, 200}, {520, 150});
  auto* face = P::Picture(install, "button_green", plat::Color::white());
  face->type = plat::Image::Type::Sliced;
  P::Label(P::Stretch("Label", install->transform()), P::Say("orq_ads_install", "Install"), 64);
  // Installing goes through the same click path as pressing the video, so both are reported alike.
  install_ = P::MakeButton(install, [this] { if (view_) view_->OnClickAds(); });
  install->SetActive(false);

  reward_ = P::Rect("RewardNotice", transform(), {0.5f, 0}, {0.5f, 0}, {0, 400}, {900, 100});
  P::Label(reward_, P::Say("orq_ads_reward_earned", "Reward earned"), 60)->color = plat::Color::Hex(0xffd54a);
  reward_->SetActive(false);

  // Apply uses every widget built above, so the hook comes after them.
  view_->onStateChanged = [this](ORQVideoAds& v) { Apply(v); };
}

void ORQVideoAdsView::OnDestroy() {
  if (view_ && !gameObject()->isDestroying() && !view_->isDestroying()) view_->onStateChanged = nullptr;
}

void ORQVideoAdsView::LoadVideo(const ORQVideoAds& v) {
  // Marks the attempt before its result is known, so a file that fails is not read again at the
  // next countdown step.
  videoTried_ = true;
  std::error_code ec;
  const auto size = std::filesystem::file_size(v.videoPath, ec);
  if (ec) {
    videoError_ = "cannot read " + v.videoPath + ": " + ec.message();
  } else if (size > MaxVideoBytes()) {
    videoError_ = "file of " + std::to_string(size) + " bytes is too large";
  } else {
    std::ifstream in(v.videoPath, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    frames_ = AdMediaSprites::Frames(bytes.str(), &videoError_);
  }
  // Catches all the failures above: an unreadable size, a file over the limit and data without
  // frames each leave the sequence empty.
  if (frames_.keys.empty()) {
    plat::Log::Warning("In-house video " + (v.adsData ? v.adsData->fileName : std::string("?")) +
                       " shown without pictures: " + videoError_);
    return;
  }
  totalMs_ = 0;
  // The length of one loop, used by ShowFrameAt to wrap the elapsed time.
  for (int d : frames_.delaysMs) totalMs_ += d;
  startTicks_ = plat::Time::realtimeTicks();
  ShowFrameAt(0);
}

void ORQVideoAdsView::Apply(ORQVideoAds& v) {
  if (!videoTried_ && v.playing && !v.videoPath.empty()) LoadVideo(v);
  playing_ = v.playing && !frames_.keys.empty();
  surface_->gameObject()->SetActive(!frames_.keys.empty());
  count_.root->SetActive(v.countDownCircleVisible);
  count_.fill->fillAmount = v.countDownFill;
  count_.text->text = v.countDownText;
  close_->gameObject()->SetActive(v.closeBtnVisible);
  install_->gameObject()->SetActive(v.installBtnVisible);
}

void ORQVideoAdsView::ShowFrameAt(int64_t elapsedMs) {
  // A total of 0 must stop here, as the modulo below would divide by zero.
  if (frames_.keys.empty() || totalMs_ <= 0) return;
  // With delays 100, 200, 100 and 750 ms elapsed, t starts at 350; taking off 100 and 200 leaves
  // 50 and picks frame 2.
  int64_t t = elapsedMs % totalMs_;
  int i = 0;
  while (i + 1 < int(frames_.delaysMs.size()) && t >= frames_.delaysMs[size_t(i)]) t -= frames_.delaysMs[size_t(i++)];
  // current_ starts at -1, so the first call does set a sprite.
  if (i == current_) return;
  current_ = i;
  surface_->sprite = frames_.keys[size_t(i)];
}

// Dividing the tick difference by 1,000,000 gives the milliseconds ShowFrameAt expects.
void ORQVideoAdsView::Update() {
  if (!view_) return;
  // Real time, like the countdown: the ad plays on while the game is paused.
  if (playing_) ShowFrameAt((plat::Time::realtimeTicks() - startTicks_) / 1'000'000);
  // Polled here because the view pays the reward after its last state change, when Apply would
  // still see it unpaid.
  reward_->SetActive(view_->rewardPaid());
}

}  // namespace orq
