#pragma once
// The device identifiers that count as test devices ("test_ids").
#include <string>
#include <vector>

#include "platform/system/JsonRecord.h"

namespace game {

struct TestIdCollection {
  std::vector<std::string> ids;
};
PLAT_JSON_DECLARE(TestIdCollection)

}  // namespace game
