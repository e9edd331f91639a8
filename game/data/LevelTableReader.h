#pragma once
#include <optional>
#include <string_view>

#include "game/data/LevelRecordsJson.h"

namespace game {

// The level table straight from its text, without building a JSON tree: the
// table is the largest text the game reads at start. Answers nothing when the
// text is not plainly a valid table (bad JSON, a wrong type, an out-of-range
// or duplicate field, a \u escape, -0 as a point); the caller then reads it
// through plat::json, which gives the same records or the error to log.
std::optional<LevelConfig> ReadLevelTable(std::string_view text);

}  // namespace game
