#pragma once
// Text constants shared by several game pieces, and the object kind keys of the level table.
#include <string>
#include <string_view>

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

  // Object kind keys of ObjectData::typeObject; the value is the template index of the level.
  enum class KeyValueObject : int {
    e_0 = 0, e_1, e_2, e_3, e_4, e_5, e_6, e_7,
    m_0,
    ob_0, ob_1, ob_2, ob_3, ob_4, ob_5, ob_6,
    tg_0, tg_1, tg_2, tg_3,
  };
  static constexpr int KeyValueObjectCount = 20;

  // Value of the entry named exactly `key` (case-sensitive), or -1.
  static int GetValueObject(std::string_view key);
  // The entry's name ("e_0" ... "tg_3"); empty for a value outside the enumeration.
  static std::string_view KeyValueObjectName(KeyValueObject value);
};

}  // namespace game
