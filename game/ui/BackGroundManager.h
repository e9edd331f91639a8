#pragma once
// Picks the gameplay background by level: the backgrounds rotate every level.
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace plat {
class Image;
}  // namespace plat

namespace game {


class BackGroundManager : public plat::Component {
 public:
  std::vector<std::string> listBackgrounds;  // at least 3
  plat::Image* imageBackground = nullptr;

  void OnEnable() override;

 private:
  bool started_ = false;
};

}  // namespace game
