#pragma once
// One bus event: its type and the data items whose layout is fixed per type.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "game/data/Reward.h"

namespace game {

// Game events carried by the message bus. There is no value 0.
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

// A data item. Senders write plain values: Message(OnCoinChange, {"earn", "IAA", "win", 100}).
using MessageItem = std::variant<bool, int, int64_t, float, double, std::string, Reward>;

class Message {
 public:
  TeeMessageType type{};
  std::vector<MessageItem> data;  // empty when the message carries none

  explicit Message(TeeMessageType type);
  Message(TeeMessageType type, std::vector<MessageItem> data);

  // The item at `index` when it holds a T; null when missing or of another kind.
  template <class T>
  const T* Get(size_t index) const {
    return index < data.size() ? std::get_if<T>(&data[index]) : nullptr;
  }
  // The text form of an item: numbers in decimal, texts as they are, records as JSON;
  // "" when there is no such item.
  std::string Text(size_t index) const;
  // The items as a compact JSON array.
  std::string DataJson() const;
};

}  // namespace game
