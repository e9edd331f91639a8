#pragma once
// For record headers: declares the engine-JSON functions of a plain record without pulling in
// the full nlohmann header. Use inside the record's namespace:
//   struct GameData { ... };
//   PLAT_JSON_DECLARE(GameData)
// and in its .cpp (same namespace): PLAT_JSON_RECORD(GameData, field1, field2, ...)
#include <nlohmann/json_fwd.hpp>

#define PLAT_JSON_DECLARE(Type)                              \
  void to_json(::nlohmann::ordered_json& j, const Type& v);  \
  void from_json(const ::nlohmann::ordered_json& j, Type& v);
