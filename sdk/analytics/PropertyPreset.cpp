/*
 * Turns a preset into its key by using the enum's number as an index, so the table's order must
 * follow the enumerators' values: 3 gives "email", while 12 gives "12".
 */
#include "sdk/analytics/PropertyPreset.h"

#include <array>

namespace orq {

std::string ToString(PropertyPreset preset) {
  static constexpr std::array<const char*, 12> kNames = {"name",  "avatar",   "facebookId", "email",
                                                         "firebaseId", "lang", "userType",   "fcmToken",
                                                         "scene", "deviceName", "data",      "orqid"};
  const auto i = static_cast<int32_t>(preset);
  if (i < 0 || i >= static_cast<int32_t>(kNames.size())) return std::to_string(i);
  return kNames[static_cast<size_t>(i)];
}

}  // namespace orq
