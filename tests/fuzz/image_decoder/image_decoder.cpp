// The decoder of downloaded ad media with its size checks: any bytes give a picture within the
// limits or a refusal, never a crash or an allocation the limits should have prevented.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/render/ImageDecoder.h"
#include "platform/render/ImageProbe.h"

// Pictures that announce more pixels than this are only probed: filling them is legitimate
// and slow (up to 64 Mi pixels), while parsing is the same at any size. A file that announces
// little and allocates a lot is still decoded, and libFuzzer's malloc limit catches it.
constexpr int64_t kDecodedPixels = int64_t(1) << 16;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using plat::ImageDecoder;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const plat::ImageProbe probe = plat::ImageProbe::Of(bytes);
  if (int64_t(probe.width) * probe.height * (probe.frames > 0 ? probe.frames : 1) > kDecodedPixels) return 0;
  std::string error;
  auto check = [](const plat::RgbaImage& img) {
    if (img.width() > ImageDecoder::kMaxSide || img.height() > ImageDecoder::kMaxSide) std::abort();
  };
  // Animated ads take every frame, the other views one picture; a GIF takes a different
  // library path for each.
  if (auto frames = ImageDecoder::DecodeFrames(bytes, &error)) {
    if (frames->images.empty() || frames->images.size() != frames->delaysMs.size()) std::abort();
    for (const auto& img : frames->images) check(img);
  }
  if (probe.format == plat::ImageProbe::Format::Gif)
    if (auto still = ImageDecoder::Decode(bytes, &error)) check(*still);
  return 0;
}
