/*
 * Turns a text into an int only if from_chars consumes every character, so "12a" yields the
 * fallback.
 */
#include "game/ui/UiText.h"

#include <charconv>

namespace game {

int UiText::AsInt(int fallback) const {
  int value = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || ptr != last) return fallback;
  return value;
}

}  // namespace game
