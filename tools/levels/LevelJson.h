#pragma once

#include <string>

#include "game/rules/LevelRecords.h"

namespace spire::levels {

using game::Block;
using game::LevelConfig;
using game::LevelData;
using game::LevelRandom;
using game::ObjectData;
using game::Tower;

// Reads and writes the "Level_Config" and "LevelRandomConfig" texts. Absent keys keep
// their defaults and unknown keys are ignored; malformed text throws std::runtime_error.
class LevelJson {
 public:
  static LevelConfig ParseConfig(const std::string& text);
  static LevelRandom ParseRandom(const std::string& text);
  // One line per tower, so a level reads as a few lines.
  static std::string WriteConfig(const LevelConfig& config);
  static std::string WriteRandom(const LevelRandom& random);
  // Shortest text that reads back as the same 32-bit float ("5", "1.5").
  static std::string FormatPoint(float point);
};

}  // namespace spire::levels
