#pragma once
// Keeps the text on its object in the player's language: the translation of `key`, with "{0}"
// replaced by `argument`. It follows a change of language for as long as it exists.
#include <string>

#include "platform/engine/Component.h"

namespace plat {

class Text;

class LocalizedText : public Component {
 public:
  std::string key;
  std::string argument;

  // Puts a LocalizedText beside `text` and fills the text at once.
  static LocalizedText* Bind(Text* text, const std::string& key, const std::string& argument = "");
  // The translation of `key` with "{0}" replaced by `argument`.
  static std::string Format(const std::string& key, const std::string& argument);

  void Refresh();
  void Awake() override;
  void OnDestroy() override;

 private:
  int listener_ = 0;
};

}  // namespace plat
