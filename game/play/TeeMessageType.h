#pragma once
// Game events carried by the message bus. There is no value 0.
#include <string>

namespace game {

enum class TeeMessageType : int {
  OnCoinChange = 1,  // data: flow ("earn"/"spend"), source, detail, amount (int)
  OnHeartChange = 2,
  OnGameStart = 3,
  OnGameWin = 4,
  OnGameLose = 5,
  OnLoadingCompleted = 6,
  OnNotification = 7,     // data: the text to show
  OnReceiverReward = 8,   // data: the Reward records to grant
  OnQuitLevel = 9,
  OnCompleteLevel = 10,
  OnCheckingInternet = 11,
  OnPlayerDie = 12,
  OnChangeSkin = 13,
};

// "OnCoinChange" ...; the decimal value for a type outside the list.
std::string TeeMessageTypeName(TeeMessageType type);

}  // namespace game
