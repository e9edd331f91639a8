/*
 * Decodes ad media into sprites registered under keys made from the bytes themselves. Callers get
 * keys, not images, and the same content is not registered twice. A failed decode leaves the
 * library as it was.
 */
#include "sdk/ads/AdMediaSprites.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "platform/render/ImageDecoder.h"
#include "platform/render/SpriteLibrary.h"

namespace orq {
namespace {

std::string ContentKey(std::string_view bytes) {
  char buf[40];
  // The buffer fits the 10-character prefix, 16 hex digits, the dash and a size of up to 12
  // digits. std::hash is only sure to repeat within one run, so these keys are not for saving.
  std::snprintf(buf, sizeof buf, "adinhouse/%016zx-%zu", std::hash<std::string_view>{}(bytes), bytes.size());
  return buf;
}

// Alpha outside a rounded rectangle goes to zero, with a one-pixel soft edge.
void RoundCorners(plat::RgbaImage& img, float fraction) {
  // The cap of 0.5 keeps r within half of each side, so the std::clamp bounds below stay in order.
  const float r = std::min(img.width(), img.height()) * std::clamp(fraction, 0.0f, 0.5f);
  if (r < 1) return;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      // In a 100 by 100 image with r = 10, pixel (0, 0) is 13.4 from (10, 10), so d is 3.4 and its
      // alpha becomes 0; pixel (0, 50) has d = -0.5 and is kept.
      float cx = std::clamp(x + 0.5f, r, img.width() - r), cy = std::clamp(y + 0.5f, r, img.height() - r);
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r;
      if (d <= -0.5f) continue;
      float keep = std::clamp(0.5f - d, 0.0f, 1.0f);
      uint8_t* px = img.At(x, y);
      px[3] = uint8_t(std::lround(px[3] * keep));
    }
  }
}

}  // namespace

std::string AdMediaSprites::Picture(std::string_view bytes, float cornerRadius, std::string* error) {
  std::string key = ContentKey(bytes);
  // The radius joins the key in thousandths, 0.12 giving "-r120", so differently rounded copies
  // get their own entries.
  if (cornerRadius > 0) key += "-r" + std::to_string(int(std::lround(cornerRadius * 1000)));
  plat::SpriteLibrary& lib = plat::SpriteLibrary::Get();
  if (lib.Has(key)) return key;
  auto img = plat::ImageDecoder::Decode(bytes, error);
  if (!img) return "";
  if (cornerRadius > 0) RoundCorners(*img, cornerRadius);
  lib.RegisterImage(key, std::move(*img));
  return key;
}

AdMediaSprites::Sequence AdMediaSprites::Frames(std::string_view bytes, std::string* error) {
  Sequence seq;
  // Decoded even when the frames are already registered, because their number and delays come from
  // here.
  auto frames = plat::ImageDecoder::DecodeFrames(bytes, error);
  if (!frames) return seq;
  const std::string base = ContentKey(bytes);
  plat::SpriteLibrary& lib = plat::SpriteLibrary::Get();
  for (size_t i = 0; i < frames->images.size(); ++i) {
    std::string key = base + "/" + std::to_string(i);
    // The same bytes give the same frames: a texture kept under this key stays right.
    if (!lib.Has(key)) lib.RegisterImage(key, std::move(frames->images[i]));
    seq.keys.push_back(std::move(key));
  }
  seq.delaysMs = std::move(frames->delaysMs);
  return seq;
}

}  // namespace orq
