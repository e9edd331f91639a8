#pragma once

namespace orq {

// Language tags the game may pass where an SDK operation takes a language.
struct LanguageCode {
  static constexpr const char* en = "en";
  static constexpr const char* vi = "vi";
  static constexpr const char* zh = "zh";
  static constexpr const char* ko = "ko";
  static constexpr const char* fr = "fr";
  static constexpr const char* hi = "hi";
  static constexpr const char* it = "it";
  static constexpr const char* pt = "pt";
  static constexpr const char* ru = "ru";
  static constexpr const char* es = "es";
  static constexpr const char* th = "th";
};

}  // namespace orq
