#pragma once
// The look of a native ad inside the game's own layout: a rounded panel with an icon, the
// headline (or the wide headline used without an icon), the advertiser line, the main
// picture, the ad-choices mark and a call-to-action button. The panel only draws: whoever
// owns the ad binds each part to a source read every frame, and shows or hides the part
// objects and the content itself.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"

namespace plat {

class Button;
class GameObject;
class Shape;
class Text;
class Transform;
struct AdPicture;

class NativeAdPanel : public Component {
 public:
  enum class Part { Icon, AdChoices, Image, Headline, HeadlineNoIcon, Advertiser, CallToAction };
  static constexpr int kPartCount = 7;
  using TextSource = std::function<std::string()>;
  using PictureSource = std::function<std::shared_ptr<AdPicture>()>;

  // Builds the panel filling `parent` (its content starts hidden).
  static NativeAdPanel* Build(Transform* parent);

  GameObject* content() const { return content_; }
  GameObject* PartObject(Part part) const { return parts_[static_cast<size_t>(part)]; }
  Text* TextOf(Part part) const;          // null for the picture parts
  Shape* PictureOf(Part part) const;      // null for the text parts
  Button* callToActionButton() const { return cta_; }

  void BindText(Part part, TextSource source);
  void BindPicture(Part part, PictureSource source);
  std::function<void()> onCallToAction;   // besides the log line

  // Copies the bound sources into the parts (each LateUpdate).
  void Refresh();
  void LateUpdate() override;

 private:
  void ShowPicture(Part part, const std::shared_ptr<AdPicture>& picture);

  GameObject* content_ = nullptr;
  std::array<GameObject*, kPartCount> parts_{};
  std::array<Text*, kPartCount> texts_{};
  std::array<Shape*, kPartCount> pictures_{};
  std::array<Text*, kPartCount> pictureLabels_{};
  std::array<TextSource, kPartCount> textSources_{};
  std::array<PictureSource, kPartCount> pictureSources_{};
  Button* cta_ = nullptr;
};

}  // namespace plat
