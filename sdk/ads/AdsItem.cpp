/*
 * Decides whether an ad's name can serve as a single path component.
 */
#include "sdk/ads/AdsItem.h"

namespace orq {

bool AdsItem::HasPlainName() const {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

}  // namespace orq
