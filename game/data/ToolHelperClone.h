/*
 * Copies a record by writing it to JSON and reading it back, so nested lists are copied and not
 * shared. Clone goes through CBOR bytes and CloneJson through text. The type is judged at compile
 * time by IsSerializable.
 */
#pragma once
// Definitions of ToolHelper::Clone and ToolHelper::CloneJson. Include from .cpp files only:
// it pulls in the JSON library.
#include <string>
#include <type_traits>
#include <vector>

#include "game/data/ToolHelper.h"
#include "platform/system/Json.h"

namespace game {

namespace clone_detail {

template <class T>
concept HasJsonRecord = requires(::nlohmann::ordered_json& j, const T& v) { to_json(j, v); };

// Picks out vectors so that IsSerializable can judge them by their element type, however deeply
// they are nested.
template <class T> struct IsVec : std::false_type {};
template <class T, class A> struct IsVec<std::vector<T, A>> : std::true_type {};

template <class T>
constexpr bool IsSerializable() {
  if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string>) {
    return true;
  } else if constexpr (IsVec<T>::value) {
    return IsSerializable<typename T::value_type>();
  } else {
    return HasJsonRecord<T>;
  }
}

}  // namespace clone_detail

template <class T>
std::optional<T> ToolHelper::Clone(const T* source) {
  // A compile-time branch, so the conversion below is not instantiated for a type that lacks one.
  // It comes before the null test: such a type throws even for a null source.
  if constexpr (!clone_detail::IsSerializable<T>()) {
    throw std::invalid_argument("The type must be serializable. (Parameter 'source')");
  } else {
    if (source == nullptr) return std::nullopt;
    const std::vector<std::uint8_t> bytes = plat::json::Value::to_cbor(plat::json::ToValue(*source));
    return plat::json::FromValue<T>(plat::json::Value::from_cbor(bytes));
  }
}

template <class T>
T ToolHelper::CloneJson(const T& source) {
  return plat::json::FromJson<T>(plat::json::ToJson(source));
}

}  // namespace game
