/*
 * Turns the level table text into records by walking the simdjson document from the root down
 * through levels, towers and blocks to objects. Each reader checks the element's type, fills the
 * record it is given and returns false at the first thing it does not accept. That false passes up
 * through every caller, so ReadLevelTable returns either a whole table or nothing, and half-filled
 * records are discarded. Unknown keys are skipped, and absent ones keep the record's defaults.
 */
#include "game/data/LevelTableReader.h"

#include <simdjson.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// One step of the walk; false hands the text to the general reader.
bool ReadInt(element e, int& out) {
  switch (e.type()) {
    case element_type::INT64: {
      const std::int64_t v = int64_t(e);
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
      out = static_cast<int>(v);
      return true;
    }
    case element_type::UINT64: return false;  // always past int
    case element_type::DOUBLE: {               // 3.0 is an integer, 3.5 is not
      const double d = double(e);
      // The range test must precede the cast, because converting an out-of-range double to int is
      // undefined. Both int limits are exact as doubles.
      if (!std::isfinite(d) || d != std::trunc(d) || d < std::numeric_limits<int>::min() ||
          d > std::numeric_limits<int>::max())
        return false;
      out = static_cast<int>(d);
      return true;
    }
    default: return false;
  }
}

bool ReadFloat(element e, float& out) {
  double d = 0;
  switch (e.type()) {
    case element_type::INT64: d = static_cast<double>(int64_t(e)); break;
    case element_type::UINT64: d = static_cast<double>(uint64_t(e)); break;
    case element_type::DOUBLE: d = double(e); break;
    default: return false;
  }
  // "-0" and "-0.0" read differently in the general reader.
  if (d == 0 && std::signbit(d)) return false;
  // A finite double can still exceed float: 1e39 is refused here, before the narrowing.
  if (std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

// Null keeps the default, as in plat::json; `seen` catches a repeated key.
template <class F>
bool Field(element value, unsigned bit, unsigned& seen, F read) {
  // Each key of a record needs its own power of two. In ReadLevelData, level and pointStart leave
  // seen at 5, so a second level finds bit 1 set and is refused. A null value marks its bit too.
  if (seen & bit) return false;
  seen |= bit;
  return value.is_null() || read(value);
}

template <class T, class F>
bool List(element e, std::vector<T>& out, F read) {
  if (!e.is_array()) return false;
  simdjson::dom::array array = e;
  out.clear();
  out.reserve(array.size());
  for (element item : array) {
    // The new element is built in place with its defaults and then filled. On failure the list is
    // left partly read, so callers must not use it.
    if (!read(item, out.emplace_back())) return false;
  }
  return true;
}

bool ReadObjectData(element e, ObjectData& out) {
  if (!e.is_object()) return false;
  unsigned seen = 0;
  for (auto [key, value] : simdjson::dom::object(e)) {
    bool ok = true;
    if (key == "typeObject") {
      ok = Field(value, 1, seen, [&](element v) {
        if (!v.is_string()) return false;
        // Copies the characters into the record's own string, since the view points into memory
        // owned by the parser.
        out.typeObject = std::string_view(v);
        return true;
      });
    } else if (key == "point") {
      ok = Field(value, 2, seen, [&](element v) { return ReadFloat(v, out.point); });
    }
    if (!ok) return false;
  }
  return true;
}

bool ReadBlock(element e, Block& out) {
  if (!e.is_object()) return false;
  unsigned seen = 0;
  for (auto [key, value] : simdjson::dom::object(e)) {
    bool ok = true;
    if (key == "typeBlock") ok = Field(value, 1, seen, [&](element v) { return ReadInt(v, out.typeBlock); });
    else if (key == "data") ok = Field(value, 2, seen, [&](element v) { return List(v, out.data, ReadObjectData); });
    if (!ok) return false;
  }
  return true;
}

bool ReadTower(element e, Tower& out) {
  if (!e.is_object()) return false;
  unsigned seen = 0;
  for (auto [key, value] : simdjson::dom::object(e)) {
    if (key == "listBlock" && !Field(value, 1, seen, [&](element v) { return List(v, out.listBlock, ReadBlock); }))
      return false;
  }
  return true;
}

bool ReadLevelData(element e, LevelData& out) {
  if (!e.is_object()) return false;
  unsigned seen = 0;
  for (auto [key, value] : simdjson::dom::object(e)) {
    bool ok = true;
    if (key == "level") ok = Field(value, 1, seen, [&](element v) { return ReadInt(v, out.level); });
    else if (key == "typeLevel") ok = Field(value, 2, seen, [&](element v) { return ReadInt(v, out.typeLevel); });
    else if (key == "pointStart") ok = Field(value, 4, seen, [&](element v) { return ReadInt(v, out.pointStart); });
    else if (key == "listTower") ok = Field(value, 8, seen, [&](element v) { return List(v, out.listTower, ReadTower); });
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::optional<LevelConfig> ReadLevelTable(std::string_view text) {
  // The two parsers differ on some escapes (lone surrogates); tables have none.
  if (text.find("\\u") != std::string_view::npos) return std::nullopt;
  simdjson::dom::parser parser;
  element root;
  // The true argument lets simdjson copy the text into a padded buffer when needed, because a
  // string_view does not promise the spare bytes it reads past the end.
  if (parser.parse(text.data(), text.size(), true).get(root) != simdjson::SUCCESS) return std::nullopt;
  if (!root.is_object()) return std::nullopt;
  LevelConfig config;
  unsigned seen = 0;
  // An object without listLevelData is accepted and gives an empty table rather than nullopt.
  for (auto [key, value] : simdjson::dom::object(root)) {
    if (key == "listLevelData" &&
        !Field(value, 1, seen, [&](element v) { return List(v, config.listLevelData, ReadLevelData); }))
      return std::nullopt;
  }
  return config;
}

}  // namespace game
