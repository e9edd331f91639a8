#pragma once
// Shows the hero of a skeleton as a picture: the image on this object follows the skin the
// skeleton wears (menu and skin shop previews).
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace plat {
class Image;
class SkeletonAnimation;
}  // namespace plat

namespace game {

class SkinPicture : public plat::Component {
 public:
  plat::Ref<plat::SkeletonAnimation> skeleton;
  void LateUpdate() override;
};

}  // namespace game
