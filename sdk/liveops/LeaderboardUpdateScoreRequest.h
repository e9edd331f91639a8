#pragma once
#include <cstdint>
#include <string>

#include "sdk/core/ISerializableObject.h"

namespace orq {

// Body of the permanent score post.
class LeaderboardUpdateScoreRequest : public ISerializableObject {
 public:
  explicit LeaderboardUpdateScoreRequest(int64_t score) : score(score) {}
  int64_t score = 0;
  std::string ToEngineJson() const override;
};

}  // namespace orq
