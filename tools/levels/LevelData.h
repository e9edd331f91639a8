/*
 * Value types for a level table, nested from config to level, tower, block and object, with the
 * order of each list kept as data. The defaulted comparisons go through the whole nest, so two
 * tables can be compared with one ==, in which points must match exactly.
 */
#pragma once

#include <string>
#include <vector>

namespace spire::levels {

// Plain mirrors of the level table records; member names are the JSON keys.

struct ObjectData {
  std::string typeObject;
  float point = 0.0f;
  bool operator==(const ObjectData&) const = default;
};

struct Block {
  int typeBlock = 0;  // 2 = starts locked
  std::vector<ObjectData> data;
  bool operator==(const Block&) const = default;
};

struct Tower {
  std::vector<Block> listBlock;
  bool operator==(const Tower&) const = default;
};

struct LevelData {
  int level = 0;
  int typeLevel = 0;
  int pointStart = 0;
  std::vector<Tower> listTower;
  bool operator==(const LevelData&) const = default;
};

struct LevelConfig {
  std::vector<LevelData> listLevelData;
  bool operator==(const LevelConfig&) const = default;
};

struct LevelRandom {
  std::vector<int> config;
  bool operator==(const LevelRandom&) const = default;
};

constexpr int kBlockLocked = 2;

}  // namespace spire::levels
