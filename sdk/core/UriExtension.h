#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "sdk/core/Uri.h"

namespace orq {

class UriExtension {
 public:
  // URL-decoded value of a query parameter; none when absent.
  static std::optional<std::string> GetQueryParamValue(const Uri& uri, std::string_view queryParam);
  // Query without its leading "?", "" when there is none.
  static std::string GetQuery(const Uri& uri);
  // scheme + "://" + host (+ ":" port when one is given) + path.
  static std::string GetBaseUrl(const Uri& uri);

  // RFC 3986 percent-encoding (plat::Url::Encode): unreserved characters stay as they are.
  static std::string EscapeDataString(std::string_view value);
  // Percent-decoding (plat::Url::Decode); "+" becomes a space when plusAsSpace (query values).
  static std::string UnescapeDataString(std::string_view value, bool plusAsSpace = false);
};

}  // namespace orq
