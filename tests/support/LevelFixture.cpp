/*
 * Builds a level record from a one-line text layout. MakeLevel splits the text from the outside
 * in, towers, then floors, then objects, and appends each part to its parent once it is filled.
 */
#include "tests/support/LevelFixture.h"

#include <sstream>

namespace spire::levels::test {

using game::Block;
using game::LevelData;
using game::ObjectData;
using game::Tower;

namespace {

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, sep)) out.push_back(part);
  // getline reports nothing after a final separator, so "a;" would give one part; this adds the
  // empty second one.
  if (!s.empty() && s.back() == sep) out.emplace_back();
  return out;
}

}  // namespace

LevelData MakeLevel(int typeLevel, int pointStart, const std::string& layout) {
  LevelData level;
  level.level = 1;
  level.typeLevel = typeLevel;
  level.pointStart = pointStart;
  for (const auto& towerText : Split(layout, ';')) {
    Tower tower;
    for (auto floorText : Split(towerText, '|')) {
      Block block;
      const auto hash = floorText.find('#');
      if (hash != std::string::npos) {
        block.typeBlock = Block::TYPE_LOCKED;
        // The mark goes before the objects are read, so "#e_0:11" gives a locked floor holding e_0
        // with 11.
        floorText.erase(hash, 1);
      }
      std::istringstream in(floorText);
      std::string item;
      while (in >> item) {
        const auto colon = item.find(':');
        ObjectData o;
        o.typeObject = item.substr(0, colon);
        o.point = colon == std::string::npos ? 0.0f : std::stof(item.substr(colon + 1));
        block.data.push_back(o);
      }
      tower.listBlock.push_back(block);
    }
    level.listTower.push_back(tower);
  }
  return level;
}

}  // namespace spire::levels::test
