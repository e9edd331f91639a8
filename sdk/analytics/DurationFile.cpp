/*
 * Reads and writes the saved durations as one flat JSON object, keeping the members in order.
 * Parse drops bad members one by one with a reason, while malformed text fails as a whole.
 */
#include "sdk/analytics/DurationFile.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace orq {

DurationFile::Parsed DurationFile::Parse(std::string_view text) {
  auto j = nlohmann::ordered_json::parse(text.begin(), text.end());
  if (!j.is_object()) throw std::runtime_error("duration file is not a JSON object");
  Parsed out;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!it.value().is_number()) {
      out.skipped.push_back("duration of '" + it.key() + "' is not a number");
      continue;
    }
    // Checked as a float, the type it is kept in: 2147483647.0 rounds up to 2^31 there.
    const float seconds = it.value().get<float>();
    // Written as a negated range so that NaN, which fails every comparison, is rejected too.
    if (!(seconds >= 0.0f && seconds < 2147483648.0f)) {
      out.skipped.push_back("duration of '" + it.key() + "' is out of range: " + it.value().dump());
      continue;
    }
    out.entries.emplace_back(it.key(), seconds);
  }
  return out;
}

std::string DurationFile::Write(const Entries& entries) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (const auto& [key, seconds] : entries) {
    // Whole seconds are written without a fraction: 12 stays 12, while 12.5 keeps its decimals.
    // NaN and infinity become 0.
    if (std::isfinite(seconds) && std::nearbyint(seconds) == seconds && std::fabs(seconds) < 2e9f)
      j[key] = static_cast<int64_t>(seconds);
    else if (std::isfinite(seconds))
      j[key] = static_cast<double>(seconds);
    else
      j[key] = 0;
  }
  // Invalid UTF-8 in a key is replaced instead of throwing.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace orq
