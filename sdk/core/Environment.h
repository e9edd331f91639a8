#pragma once
#include <string>

namespace orq {

// Selects the set of backend base addresses.
enum class Environment : int { Production = 0, Development = 1 };

// "Production" / "Development"; other values as their decimal number.
std::string EnvironmentName(Environment environment);

}  // namespace orq
