#pragma once
#include <string_view>

namespace plat {

// `text` without leading and trailing white space (space, \t, \r, \n, \v, \f).
constexpr std::string_view Trim(std::string_view text) {
  constexpr std::string_view ws = " \t\r\n\v\f";
  const auto b = text.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  return text.substr(b, text.find_last_not_of(ws) - b + 1);
}

}  // namespace plat
