/*
 * Reduces a frame's draw list to one number by feeding field after field into a running hash.
 * OfItem digests one item together with the state of its component, and Of chains those digests
 * after the output size, the extra value and the item count. Order counts throughout, so swapping
 * two items changes the result.
 */
#include "platform/render/FrameSignature.h"

#include <cstring>
#include <string>

#include "platform/render/Image.h"
#include "platform/render/Shape.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"

namespace plat {
namespace {

// FNV-1a over the raw bytes of each field (floats by their bits: any change shows).
struct Digest {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void Add(const T& v) {
    // Hashes the object's memory as it is, so T must have no padding, whose bytes could differ
    // between equal values. Structs get overloads that go field by field.
    Bytes(&v, sizeof v);
  }
  void Add(const std::string& s) {
    // The length goes first so that neighbouring strings cannot run together: "ab", "c" differs
    // from "a", "bc".
    Add(s.size());
    Bytes(s.data(), s.size());
  }
  void Add(Color c) {
    Add(c.r), Add(c.g), Add(c.b), Add(c.a);
  }
  void Add(const Rect& r) { Add(r.x), Add(r.y), Add(r.width), Add(r.height); }
  void Add(const Matrix2D& m) { Add(m.a), Add(m.b), Add(m.c), Add(m.d), Add(m.tx), Add(m.ty); }
};

}  // namespace

uint64_t FrameSignature::OfItem(const DrawItem& it) {
  Digest d;
  {
    d.Add(int(it.kind));
    // This is the pointer, so an identical component at another address still changes the digest.
    d.Add(it.component);
    d.Add(it.toScreen);
    d.Add(it.rect);
    d.Add(it.alpha);
    d.Add(it.clipped);
    // A leftover clip on an unclipped item must not count as a change.
    if (it.clipped) d.Add(it.clip);
    // The kind decides the cast, so it has to match the component's real type. A new field that
    // affects the picture must be added to its case, or changing it would leave the digest the
    // same.
    switch (it.kind) {
      case DrawItem::Kind::Image: {
        const auto* c = static_cast<const Image*>(it.component);
        d.Add(c->sprite), d.Add(c->color), d.Add(int(c->type)), d.Add(int(c->fillMethod)), d.Add(c->fillAmount);
        d.Add(c->fillOrigin), d.Add(c->preserveAspect), d.Add(c->flipX);
        break;
      }
      case DrawItem::Kind::Text: {
        const auto* c = static_cast<const Text*>(it.component);
        d.Add(c->text), d.Add(c->color), d.Add(c->fontSize), d.Add(c->bold), d.Add(int(c->alignment)), d.Add(c->wrap);
        d.Add(c->shrinkToFit), d.Add(c->outlineWidth), d.Add(c->outlineColor);
        break;
      }
      case DrawItem::Kind::Shape: {
        const auto* c = static_cast<const Shape*>(it.component);
        d.Add(int(c->kind)), d.Add(c->color), d.Add(c->cornerRadius), d.Add(c->gradient), d.Add(c->bottomColor);
        d.Add(c->outlineWidth), d.Add(c->outlineColor), d.Add(c->shadow);
        break;
      }
      case DrawItem::Kind::Sprite: {
        const auto* c = static_cast<const SpriteRenderer*>(it.component);
        d.Add(c->sprite), d.Add(c->color), d.Add(c->flipX), d.Add(c->flipY);
        break;
      }
    }
  }
  return d.h;
}

uint64_t FrameSignature::Of(const std::vector<DrawItem>& items, int outputWidth, int outputHeight, uint64_t extra) {
  Digest d;
  d.Add(outputWidth), d.Add(outputHeight), d.Add(extra), d.Add(items.size());
  for (const DrawItem& it : items) d.Add(OfItem(it));
  return d.h;
}

}  // namespace plat
