#pragma once
// The twenty object kinds of the level table. A kind's value is the index of its object
// template; the text before "_" in its key is its category.
#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class KeyValueObject : int {
  e_0 = 0, e_1, e_2, e_3, e_4, e_5, e_6, e_7,
  m_0,
  ob_0, ob_1, ob_2, ob_3, ob_4, ob_5, ob_6,
  tg_0, tg_1, tg_2, tg_3,
};

class ObjectKind {
 public:
  static constexpr int COUNT = 20;

  // The kind named exactly `key` (case-sensitive), or nothing.
  static std::optional<KeyValueObject> FromKey(std::string_view key);
  // The kind's key ("e_0" ... "tg_3"); empty for a value outside the enumeration.
  static std::string KeyOf(KeyValueObject kind);
  static std::string KeyOf(int value);

  static bool IsEnemy(KeyValueObject kind) { return kind <= KeyValueObject::e_7; }
  static bool IsTarget(KeyValueObject kind) { return kind >= KeyValueObject::tg_0; }
};

}  // namespace game
