/*
 * Resolves a sprite's world size: an explicit size first, then 1x1 without a known picture, else
 * design units over 100.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/SpriteLibrary.h"

namespace plat {

Vector2 SpriteRenderer::drawSize() const {
  if (size.x != 0 || size.y != 0) return size;
  if (sprite.empty() || !SpriteLibrary::Get().Has(sprite)) return {1, 1};
  return SpriteLibrary::Get().Size(sprite) / kPixelsPerUnit;
}

}  // namespace plat
