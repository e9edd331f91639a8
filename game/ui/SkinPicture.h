#pragma once
// Shows the hero of a skeleton as a picture: the image on this object follows the skin the
// skeleton wears (menu and skin shop previews).
#include <string>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/render/Image.h"
#include "platform/render/SpriteLibrary.h"

namespace game {

class SkinPicture : public plat::Component {
 public:
  plat::Ref<plat::SkeletonAnimation> skeleton;
  void LateUpdate() override {
    plat::SkeletonAnimation* s = skeleton.get();
    auto* image = GetComponent<plat::Image>();
    if (s == nullptr || image == nullptr) return;
    const std::string& skin = s->skinName();
    // Skins go by name ("skin_knight") or by id ("3"); the default look otherwise.
    std::string key = "hero";
    if (plat::SpriteLibrary::Get().Has(skin)) key = skin;
    else if (plat::SpriteLibrary::Get().Has("hero_" + skin)) key = "hero_" + skin;
    if (image->sprite != key) image->sprite = key;
  }
};

}  // namespace game
