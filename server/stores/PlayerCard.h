#pragma once

#include <string>

namespace orq_server {

// How a player appears in ranked lists: taken from the user's properties.
struct PlayerCard {
  std::string countryCode;
  std::string country;
  std::string name;
  std::string avatar;
};

}  // namespace orq_server
