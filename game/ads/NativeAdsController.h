#pragma once
// A native ad drawn into the game's own panel; every enable asks for a fresh ad.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace plat {
class AdLoader;
class GameObject;
class NativeAd;
struct AdPicture;
struct AdValue;
}  // namespace plat

namespace game {

// One part of the native ad panel: the scene object that shows it and what it shows. The panel's
// view draws `picture` or `text` into `gameObject`.
struct NativeAdSlot {
  plat::GameObject* gameObject = nullptr;
  std::shared_ptr<plat::AdPicture> picture;
  std::string text;

  void SetActive(bool active) const;
  bool IsActive() const;
};

class NativeAdsController : public plat::Component {
 public:
  std::shared_ptr<plat::NativeAd> nativeAd;
  bool nativeAdLoaded = false;
  plat::GameObject* content = nullptr;
  NativeAdSlot adIcon, adChoices, adImage;
  NativeAdSlot adHeadline, adCallToAction, adAdvertiser, adHeadlineNoIcon;
  std::vector<std::shared_ptr<plat::AdPicture>> adTextures;

  NativeAdsController();
  ~NativeAdsController() override;

  void OnEnable() override;
  void OnDestroy() override;

 private:
  void InitAd();
  void RequestNativeAd();
  void OnLoaded(std::shared_ptr<plat::NativeAd> ad);
  void DrawAd();
  void OnPaid(const plat::AdValue& value);

  std::unique_ptr<plat::AdLoader> loader_;
  int paidHandler_ = 0;
};

}  // namespace game
