/*
 * Writes a translated string into the Text on the same object, at Bind and again whenever the
 * language listener fires.
 */
#include "platform/ui/LocalizedText.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Text.h"
#include "platform/system/Localization.h"

namespace plat {

LocalizedText* LocalizedText::Bind(Text* text, const std::string& key, const std::string& argument) {
  if (text == nullptr) return nullptr;
  auto* localized = text->gameObject()->GetComponent<LocalizedText>();
  // An existing component is reused, so binding again replaces the key instead of adding a second
  // one.
  if (localized == nullptr) localized = text->gameObject()->AddComponent<LocalizedText>();
  localized->key = key;
  localized->argument = argument;
  localized->Refresh();
  return localized;
}

std::string LocalizedText::Format(const std::string& key, const std::string& argument) {
  std::string out = Localization::Get(key);
  // Only the first "{0}" is replaced; a translation without it is returned unchanged.
  if (const size_t at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, argument);
  return out;
}

void LocalizedText::Refresh() {
  // An empty key leaves the text as it is.
  if (auto* text = GetComponent<Text>(); text != nullptr && !key.empty()) text->text = Format(key, argument);
}

void LocalizedText::Awake() {
  // The listener captures a Ref and checks it before use; OnDestroy removes it by the stored id.
  Ref<LocalizedText> self(this);
  listener_ = Localization::AddLanguageChangedListener([self] {
    if (LocalizedText* t = self.get()) t->Refresh();
  });
}

void LocalizedText::OnDestroy() { Localization::RemoveLanguageChangedListener(listener_); }

}  // namespace plat
