#pragma once

#include <string>

#include "game/rules/LevelRecords.h"

namespace spire::levels::test {

// A level from a compact layout: towers split by ';', floors by '|', objects by
// spaces as kind:point ("e_0:5", "m_0:0.5", "tg_1"); a floor written "#..." is locked.
game::LevelData MakeLevel(int typeLevel, int pointStart, const std::string& layout);

}  // namespace spire::levels::test
