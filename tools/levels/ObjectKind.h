#pragma once

#include <string>
#include <string_view>

namespace spire::levels {

// The twenty object kinds, valued like the game's template indices.
enum class ObjectKindValue {
  e_0, e_1, e_2, e_3, e_4, e_5, e_6, e_7,
  m_0,
  ob_0, ob_1, ob_2, ob_3, ob_4, ob_5, ob_6,
  tg_0, tg_1, tg_2, tg_3,
};

class ObjectKind {
 public:
  static constexpr int kCount = 20;

  // Value 0..19 of a kind key, or -1 when the text is not one of the twenty keys.
  static int ValueOf(std::string_view key);
  static std::string KeyOf(ObjectKindValue value);
  static std::string KeyOf(int value);  // "" when out of range

  static bool IsEnemy(ObjectKindValue v) { return static_cast<int>(v) <= static_cast<int>(ObjectKindValue::e_7); }
  static bool IsTarget(ObjectKindValue v) { return static_cast<int>(v) >= static_cast<int>(ObjectKindValue::tg_0); }
};

}  // namespace spire::levels
