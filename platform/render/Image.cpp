/*
 * Resizes an image's rect to its sprite, changing nothing without a rect, a key or a known sprite.
 */
#include "platform/render/Image.h"

#include "platform/render/RectTransform.h"
#include "platform/render/SpriteLibrary.h"

namespace plat {

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || sprite.empty() || !SpriteLibrary::Get().Has(sprite)) return;
  rt->SetSize(SpriteLibrary::Get().Size(sprite));
}

}  // namespace plat
