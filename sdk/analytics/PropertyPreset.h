#pragma once
#include <cstdint>
#include <string>

namespace orq {

// Predefined user property names; the member's name is the key on the wire.
enum class PropertyPreset : int32_t {
  name = 0,
  avatar = 1,
  facebookId = 2,
  email = 3,
  firebaseId = 4,
  lang = 5,
  userType = 6,
  fcmToken = 7,
  scene = 8,
  deviceName = 9,
  data = 10,
  orqid = 11,
};

// "name", "avatar", ...; the decimal value for a number outside the table.
std::string ToString(PropertyPreset preset);

}  // namespace orq
