/*
 * Translates between kind keys and enumeration values through one table searched or indexed by
 * position.
 */
#include "game/rules/ObjectKind.h"

#include <array>

namespace game {

namespace {
// The order must match KeyValueObject, since positions are cast to kinds and back; swapping two
// entries would exchange their meaning.
constexpr std::array<std::string_view, ObjectKind::COUNT> kKeys = {
    "e_0", "e_1", "e_2", "e_3", "e_4", "e_5", "e_6", "e_7", "m_0", "ob_0",
    "ob_1", "ob_2", "ob_3", "ob_4", "ob_5", "ob_6", "tg_0", "tg_1", "tg_2", "tg_3",
};
}  // namespace

std::optional<KeyValueObject> ObjectKind::FromKey(std::string_view key) {
  for (int i = 0; i < COUNT; ++i) {
    if (kKeys[i] == key) return static_cast<KeyValueObject>(i);
  }
  return std::nullopt;
}

std::string ObjectKind::KeyOf(KeyValueObject kind) { return KeyOf(static_cast<int>(kind)); }

std::string ObjectKind::KeyOf(int value) {
  if (value < 0 || value >= COUNT) return {};
  return std::string(kKeys[value]);
}

}  // namespace game
