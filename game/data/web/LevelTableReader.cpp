// The browser build has no simdjson: the table is read through plat::json by the caller.
#include "game/data/LevelTableReader.h"

namespace game {

std::optional<LevelConfig> ReadLevelTable(std::string_view) { return std::nullopt; }

}  // namespace game
