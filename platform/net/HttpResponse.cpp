/*
 * Looks up a reply header by scanning the list in order.
 */
#include "platform/net/HttpResponse.h"

#include <strings.h>

namespace plat {

std::string HttpResponse::Header(std::string_view name) const {
  // Of repeated names, the first wins.
  for (const auto& [k, v] : headers)
    if (k.size() == name.size() && strncasecmp(k.data(), name.data(), name.size()) == 0) return v;
  return {};
}

}  // namespace plat
