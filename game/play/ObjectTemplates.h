#pragma once
// The 20 level object templates, one per kind key, index = the kind's KeyValueObject value.
#include <array>

#include <string>

#include "game/rules/ObjectKind.h"
#include "platform/engine/GameObject.h"

namespace game {

class ObjectTemplates {
 public:
  static constexpr int kLayerObject = 9;
  static constexpr float kWidth = 60, kHeight = 90;  // collider, canvas units
  // The power number, above the picture: its floor moves it up or down into one of two rows.
  static constexpr float kLabelY = 150;

  static std::array<plat::Template, ObjectKind::COUNT> All();
  static plat::Template Make(KeyValueObject kind);
  // The tag the hero distinguishes for a kind key.
  static const std::string& TagOf(KeyValueObject kind);
};

}  // namespace game
