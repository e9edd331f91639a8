#include "sdk/analytics/DurationFile.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace orq {

DurationFile::Entries DurationFile::Parse(std::string_view text) {
  auto j = nlohmann::ordered_json::parse(text.begin(), text.end());
  if (!j.is_object()) throw std::runtime_error("duration file is not a JSON object");
  Entries out;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!it.value().is_number()) throw std::runtime_error("duration of '" + it.key() + "' is not a number");
    out.emplace_back(it.key(), it.value().get<float>());
  }
  return out;
}

std::string DurationFile::Write(const Entries& entries) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (const auto& [key, seconds] : entries) {
    if (std::isfinite(seconds) && std::nearbyint(seconds) == seconds && std::fabs(seconds) < 2e9f)
      j[key] = static_cast<int64_t>(seconds);
    else if (std::isfinite(seconds))
      j[key] = static_cast<double>(seconds);
    else
      j[key] = 0;
  }
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace orq
