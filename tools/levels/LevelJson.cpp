/*
 * Converts level tables to and from JSON text. Reading parses the text first and then descends
 * from levels through towers and blocks to objects; absent or null fields keep the defaults of the
 * structs, while library errors on the way come out as std::runtime_error. Writing builds the text
 * by hand, which fixes the key order and the line breaks.
 */
#include "tools/levels/LevelJson.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace spire::levels {
namespace {

using nlohmann::json;

template <typename T>
void ReadField(const json& j, const char* key, T& out) {
  // On a value that is not an object, find gives end(), so a stray number in a list becomes a
  // record of defaults instead of an error. A field of the wrong type, such as text for a number,
  // does throw in get.
  const auto it = j.find(key);
  if (it != j.end() && !it->is_null()) out = it->get<T>();
}

ObjectData ReadObject(const json& j) {
  ObjectData o;
  ReadField(j, "typeObject", o.typeObject);
  ReadField(j, "point", o.point);
  return o;
}

Block ReadBlock(const json& j) {
  Block b;
  ReadField(j, "typeBlock", b.typeBlock);
  // A value that is not an array is treated like a missing one and leaves the list empty.
  if (const auto it = j.find("data"); it != j.end() && it->is_array()) {
    for (const auto& o : *it) b.data.push_back(ReadObject(o));
  }
  return b;
}

LevelData ReadLevel(const json& j) {
  LevelData l;
  ReadField(j, "level", l.level);
  ReadField(j, "typeLevel", l.typeLevel);
  ReadField(j, "pointStart", l.pointStart);
  if (const auto it = j.find("listTower"); it != j.end() && it->is_array()) {
    for (const auto& t : *it) {
      Tower tower;
      if (const auto bt = t.find("listBlock"); bt != t.end() && bt->is_array()) {
        for (const auto& b : *bt) tower.listBlock.push_back(ReadBlock(b));
      }
      l.listTower.push_back(std::move(tower));
    }
  }
  return l;
}

json Parse(const std::string& text) {
  try {
    json j = json::parse(text);
    // This error is not a json::exception, so it passes the handler below with its message
    // unchanged.
    if (!j.is_object()) throw std::runtime_error("top level is not an object");
    return j;
  } catch (const json::exception& e) {
    throw std::runtime_error(std::string("bad level JSON: ") + e.what());
  }
}

std::string Quote(const std::string& s) { return json(s).dump(); }

}  // namespace

LevelConfig LevelJson::ParseConfig(const std::string& text) {
  const json j = Parse(text);
  LevelConfig config;
  // Parse has dealt with syntax errors by now; this handler is for fields whose type does not fit.
  try {
    if (const auto it = j.find("listLevelData"); it != j.end() && it->is_array()) {
      for (const auto& l : *it) config.listLevelData.push_back(ReadLevel(l));
    }
  } catch (const json::exception& e) {
    throw std::runtime_error(std::string("bad level JSON: ") + e.what());
  }
  return config;
}

LevelRandom LevelJson::ParseRandom(const std::string& text) {
  const json j = Parse(text);
  LevelRandom random;
  try {
    ReadField(j, "config", random.config);
  } catch (const json::exception& e) {
    throw std::runtime_error(std::string("bad level-random JSON: ") + e.what());
  }
  return random;
}

std::string LevelJson::FormatPoint(float point) {
  // Whole numbers are written without exponent or fraction, so 5.0f gives 5. The size limit keeps
  // the cast within range; larger values take the path below, where 1e9f gives 1e+09.
  if (std::isfinite(point) && std::trunc(point) == point && std::fabs(point) < 1e9f) {
    return std::to_string(static_cast<long long>(point));
  }
  char buf[64];
  // Without a precision, to_chars writes the shortest text that reads back as the same float,
  // whatever the locale: 1.5f gives 1.5.
  const auto r = std::to_chars(buf, buf + sizeof buf, point);
  return std::string(buf, r.ptr);
}

std::string LevelJson::WriteConfig(const LevelConfig& config) {
  std::string out = "{\n  \"listLevelData\": [\n";
  for (std::size_t li = 0; li < config.listLevelData.size(); ++li) {
    const LevelData& l = config.listLevelData[li];
    out += "    {\"level\": " + std::to_string(l.level) + ", \"typeLevel\": " + std::to_string(l.typeLevel) +
           ", \"pointStart\": " + std::to_string(l.pointStart) + ", \"listTower\": [";
    for (std::size_t ti = 0; ti < l.listTower.size(); ++ti) {
      // The separator goes before each tower, so none trails after the last one.
      out += ti == 0 ? "\n" : ",\n";
      out += "      {\"listBlock\": [";
      const auto& blocks = l.listTower[ti].listBlock;
      for (std::size_t bi = 0; bi < blocks.size(); ++bi) {
        if (bi > 0) out += ", ";
        out += "{\"typeBlock\": " + std::to_string(blocks[bi].typeBlock) + ", \"data\": [";
        const auto& data = blocks[bi].data;
        for (std::size_t oi = 0; oi < data.size(); ++oi) {
          if (oi > 0) out += ", ";
          out += "{\"typeObject\": " + Quote(data[oi].typeObject) + ", \"point\": " + FormatPoint(data[oi].point) +
                 "}";
        }
        out += "]}";
      }
      out += "]}";
    }
    // An empty tower list closes on the same line, as no line break was written for it.
    out += l.listTower.empty() ? "]}" : "\n    ]}";
    out += li + 1 < config.listLevelData.size() ? ",\n" : "\n";
  }
  out += "  ]\n}\n";
  return out;
}

std::string LevelJson::WriteRandom(const LevelRandom& random) {
  std::string out = "{\n  \"config\": [";
  for (std::size_t i = 0; i < random.config.size(); ++i) {
    if (i > 0) out += ",";
    // Starts a new line at every twentieth entry, including the first.
    out += i % 20 == 0 ? "\n    " : " ";
    out += std::to_string(random.config[i]);
  }
  out += random.config.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

}  // namespace spire::levels
