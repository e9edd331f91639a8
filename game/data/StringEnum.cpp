/*
 * Translates between object kind keys and their numbers through one table, where the position is
 * the number: "m_0" is 8 and "ob_0" is 9.
 */
#include "game/data/StringEnum.h"

#include <array>

namespace game {

namespace {
// The order must follow the KeyValueObject values, since both lookups rely on it.
constexpr std::array<std::string_view, StringEnum::KeyValueObjectCount> kNames = {
    "e_0", "e_1", "e_2", "e_3", "e_4", "e_5", "e_6", "e_7", "m_0", "ob_0",
    "ob_1", "ob_2", "ob_3", "ob_4", "ob_5", "ob_6", "tg_0", "tg_1", "tg_2", "tg_3",
};
}  // namespace

int StringEnum::GetValueObject(std::string_view key) {
  for (int i = 0; i < KeyValueObjectCount; ++i) {
    if (kNames[i] == key) return i;
  }
  // An unknown key gives -1, which KeyValueObjectName turns into an empty view.
  return -1;
}

std::string_view StringEnum::KeyValueObjectName(KeyValueObject value) {
  const int i = static_cast<int>(value);
  if (i < 0 || i >= KeyValueObjectCount) return {};
  return kNames[i];
}

}  // namespace game
