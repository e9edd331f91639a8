/*
 * Writes the score as a one-field JSON object, so 250 becomes {"score":250}.
 */
#include "sdk/liveops/LeaderboardUpdateScoreRequest.h"

namespace orq {

std::string LeaderboardUpdateScoreRequest::ToEngineJson() const {
  return "{\"score\":" + std::to_string(score) + "}";
}

}  // namespace orq
