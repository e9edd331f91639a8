/*
 * Gives the text for an environment value, which ORQService::Init puts in its log line.
 */
#include "sdk/core/Environment.h"

namespace orq {

std::string EnvironmentName(Environment environment) {
  switch (environment) {
    case Environment::Production: return "Production";
    case Environment::Development: return "Development";
  }
  return std::to_string(static_cast<int>(environment));
}

}  // namespace orq
