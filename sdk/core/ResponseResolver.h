#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "sdk/core/ResponseFormatters.h"

namespace orq {

// Picks the formatter for a reply type: text, login reply and mail list have
// fixed entries; every other type is read as engine JSON.
class ResponseResolver {
 public:
  explicit ResponseResolver(std::shared_ptr<IORQResponseResolver> resolver);

  template <class T>
  std::shared_ptr<IResponseFormatter<T>> GetFormatter() {
    auto it = lookup.find(std::type_index(typeid(T)));
    if (it != lookup.end()) {
      if constexpr (std::is_same_v<T, std::string>) {
        if (it->second == 0) return std::make_shared<StringFormatter>();
      } else if constexpr (std::is_same_v<T, LoginResponse>) {
        if (it->second == 1) return responseResolver->GetLoginResponseFormatter();
      } else if constexpr (std::is_same_v<T, std::vector<MailBoxItem>>) {
        if (it->second == 2) return responseResolver->GetMailBoxResponseFormatter();
      }
    }
    if constexpr (std::is_same_v<T, std::vector<MailBoxItem>> || std::is_same_v<T, std::string>) {
      return nullptr;  // unreachable: both are in the lookup
    } else {
      return std::make_shared<JsonFormatter<T>>();
    }
  }

  // Untyped form: none for a type outside the lookup.
  std::shared_ptr<IResponseFormatterBase> GetFormatter(std::type_index type);

  std::unordered_map<std::type_index, int> lookup;
  std::shared_ptr<IORQResponseResolver> responseResolver;
};

}  // namespace orq
