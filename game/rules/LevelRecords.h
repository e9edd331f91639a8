#pragma once
// The level table's records; a field's name is its JSON key. Plain data, read by the game and
// by the level tools alike.
#include <string>
#include <vector>

namespace game {

// One object on a floor: its kind key ("e_0" ... "tg_3") and its power number (a factor for "m_0").
struct ObjectData {
  std::string typeObject;
  float point = 0;
  bool operator==(const ObjectData&) const = default;
};

// One floor: typeBlock 2 starts locked; the objects in the order the hero meets them.
struct Block {
  static constexpr int TYPE_LOCKED = 2;
  int typeBlock = 0;
  std::vector<ObjectData> data;
  bool operator==(const Block&) const = default;
};

// An enemy tower: its floors from the ground floor up.
struct Tower {
  std::vector<Block> listBlock;
  bool operator==(const Tower&) const = default;
};

// One configured level.
struct LevelData {
  int level = 0;
  int typeLevel = 0;  // mission kind
  int pointStart = 0;  // the hero's power at the start
  std::vector<Tower> listTower;  // enemy towers from left to right
  bool operator==(const LevelData&) const = default;
};

// The level table ("Level_Config").
struct LevelConfig {
  std::vector<LevelData> listLevelData;
  bool operator==(const LevelConfig&) const = default;
};

// The level numbers replayed in a cycle beyond the last table level ("LevelRandomConfig").
struct LevelRandom {
  std::vector<int> config;
  bool operator==(const LevelRandom&) const = default;
};

}  // namespace game
