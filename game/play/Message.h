#pragma once
// One bus event: its type and the data items whose layout is fixed per type.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "game/data/Reward.h"
#include "game/play/TeeMessageType.h"

namespace game {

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
