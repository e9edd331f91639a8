/*
 * Converts between kind values and their text keys through one table, searched linearly one way
 * and indexed the other.
 */
#include "tools/levels/ObjectKind.h"

#include <array>

namespace spire::levels {
namespace {

// A key's position is its value, so the order must match ObjectKindValue: "m_0" is 8, "ob_0" is 9.
constexpr std::array<std::string_view, ObjectKind::kCount> kKeys = {
    "e_0", "e_1", "e_2", "e_3", "e_4", "e_5", "e_6", "e_7", "m_0", "ob_0",
    "ob_1", "ob_2", "ob_3", "ob_4", "ob_5", "ob_6", "tg_0", "tg_1", "tg_2", "tg_3",
};

}  // namespace

int ObjectKind::ValueOf(std::string_view key) {
  for (int i = 0; i < kCount; ++i) {
    if (kKeys[i] == key) return i;
  }
  return -1;
}

std::string ObjectKind::KeyOf(ObjectKindValue value) { return KeyOf(static_cast<int>(value)); }

std::string ObjectKind::KeyOf(int value) {
  if (value < 0 || value >= kCount) return {};
  return std::string(kKeys[value]);
}

}  // namespace spire::levels
