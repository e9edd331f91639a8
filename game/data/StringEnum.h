#pragma once
// Text constants shared by several game pieces.
#include <string>

#include "game/rules/ObjectKind.h"

namespace game {

class StringEnum {
 public:
  static inline const std::string TAG_CHECK_FLOOR = "CheckFloor";
  static inline const std::string TAG_PLAYER = "Player";
  static inline const std::string TAG_OBJECT_COMPARE = "ObjectCompare";
  static inline const std::string TAG_OBJECT_NOT_COMPARE = "ObjectNotCompare";
  static inline const std::string TAG_OBJECT_WIN = "ObjectWin";
  static inline const std::string TAG_OBJECT_INTERACT = "ObjectInteract";
  static inline const std::string MAX_LEVEL_UNLOCK = "max_level_unlock";

  // The object kinds of ObjectData::typeObject; their keys and rules live in game/rules.
  using KeyValueObject = ::game::KeyValueObject;
};

}  // namespace game
