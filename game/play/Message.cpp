/*
 * Turns message types and data items into text and JSON, visiting each variant so that an item is
 * written by the type it really holds.
 */
#include "game/play/Message.h"

#include <array>
#include <charconv>
#include <string_view>

#include "platform/system/Json.h"

namespace game {

namespace {

// Without a precision, to_chars writes the shortest text that reads back as the same value, so F
// must stay the item's own type: 0.1f gives "0.1", but widened to double it would give
// "0.10000000149011612".
template <class F>
std::string Shortest(F v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

plat::json::Value ItemValue(const MessageItem& item) {
  return std::visit([](const auto& v) { return plat::json::ToValue(v); }, item);
}

}  // namespace

std::string TeeMessageTypeName(TeeMessageType type) {
  // The index is the enum's number, with an empty entry filling 0. A new type needs its name at
  // the matching index and a larger array; until then 14 comes out as "14".
  static constexpr std::array<std::string_view, 14> kNames = {
      "", "OnCoinChange", "OnHeartChange", "OnGameStart", "OnGameWin", "OnGameLose",
      "OnLoadingCompleted", "OnNotification", "OnReceiverReward", "OnQuitLevel",
      "OnCompleteLevel", "OnCheckingInternet", "OnPlayerDie", "OnChangeSkin",
  };
  const int i = static_cast<int>(type);
  if (i >= 1 && i < static_cast<int>(kNames.size())) return std::string(kNames[i]);
  return std::to_string(i);
}

Message::Message(TeeMessageType type) : type(type) {}

Message::Message(TeeMessageType type, std::vector<MessageItem> data) : type(type), data(std::move(data)) {}

std::string Message::Text(size_t index) const {
  if (index >= data.size()) return "";
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return v;
        } else if constexpr (std::is_same_v<T, bool>) {
          // Must be tested before the integral case: bool counts as integral and would print as 1
          // or 0.
          return v ? "true" : "false";
        } else if constexpr (std::is_floating_point_v<T>) {
          return Shortest(v);
        } else if constexpr (std::is_integral_v<T>) {
          return std::to_string(v);
        } else {
          return plat::json::ToJson(v);
        }
      },
      data[index]);
}

std::string Message::DataJson() const {
  plat::json::Value array = plat::json::Value::array();
  for (const auto& item : data) array.push_back(ItemValue(item));
  return plat::json::Dump(array);
}

}  // namespace game
