/*
 * Names a message type by using its enum value as an index into a table, so the table must keep
 * the enum's order.
 */
#include "game/play/TeeMessageType.h"

#include <array>
#include <string_view>

namespace game {

std::string TeeMessageTypeName(TeeMessageType type) {
  static constexpr std::array<std::string_view, 14> kNames = {
      "", "OnCoinChange", "OnHeartChange", "OnGameStart", "OnGameWin", "OnGameLose",
      "OnLoadingCompleted", "OnNotification", "OnReceiverReward", "OnQuitLevel",
      "OnCompleteLevel", "OnCheckingInternet", "OnPlayerDie", "OnChangeSkin",
  };
  const int i = static_cast<int>(type);
  // Slot 0 is a filler: 1 gives "OnCoinChange", while 0 and 14 come out as "0" and "14".
  if (i >= 1 && i < static_cast<int>(kNames.size())) return std::string(kNames[i]);
  return std::to_string(i);
}

}  // namespace game
