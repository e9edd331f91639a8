#pragma once
#include <string>
#include <string_view>

namespace orq {

// Full name of a type for log lines, taken from the compiler's signature text.
template <class T>
std::string TypeName() {
  std::string_view sig = __PRETTY_FUNCTION__;
  auto start = sig.find("T = ");
  if (start == std::string_view::npos) return std::string(sig);
  start += 4;
  auto end = sig.find_first_of(";]", start);
  return std::string(sig.substr(start, end - start));
}

template <>
inline std::string TypeName<std::string>() { return "std::string"; }

}  // namespace orq
