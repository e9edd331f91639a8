#include <gtest/gtest.h>

#include "TestMedia.h"
#include "platform/render/ImageDecoder.h"
#include "platform/render/ImageProbe.h"
#include "platform/render/SpriteLibrary.h"

namespace orq::test {
namespace {

using plat::ImageDecoder;

uint32_t Rgba(const plat::RgbaImage& img, int x, int y) {
  const uint8_t* p = img.At(x, y);
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

TEST(ImageDecoderTest, PngKeepsSizeColoursAndAlpha) {
  // Left half opaque red, right half half-transparent green, top row blue.
  auto bytes = TestMedia::Png(40, 30, [](int x, int y) -> uint32_t {
    if (y == 0) return 0x0000ffff;
    return x < 20 ? 0xff0000ff : 0x00ff0080;
  });
  std::string error;
  auto img = ImageDecoder::Decode(bytes, &error);
  ASSERT_TRUE(img) << error;
  EXPECT_EQ(img->width(), 40);
  EXPECT_EQ(img->height(), 30);
  EXPECT_EQ(Rgba(*img, 5, 0), 0x0000ffffu) << "rows run top to bottom";
  EXPECT_EQ(Rgba(*img, 5, 10), 0xff0000ffu);
  EXPECT_EQ(Rgba(*img, 30, 10), 0x00ff0080u);
}

TEST(ImageDecoderTest, JpegDecodesToNearlyItsColour) {
  auto img = ImageDecoder::Decode(TestMedia::Jpeg(32, 32, [](int, int) { return 0x3060c0ffu; }));
  ASSERT_TRUE(img);
  const uint8_t* p = img->At(16, 16);
  EXPECT_NEAR(p[0], 0x30, 6);
  EXPECT_NEAR(p[1], 0x60, 6);
  EXPECT_NEAR(p[2], 0xc0, 6);
  EXPECT_EQ(p[3], 255);
}

// A PNG whose header announces w x h (the rest of the file is a small real picture).
std::string PngAnnouncing(uint32_t w, uint32_t h) {
  std::string b = TestMedia::SolidPng(4, 4, 0xffffffff);
  for (int i = 0; i < 4; ++i) {
    b[16 + i] = char(w >> (24 - 8 * i));
    b[20 + i] = char(h >> (24 - 8 * i));
  }
  return b;
}

// Hand-made GIF pieces for frames that only a full walk of the blocks finds.
std::string Le16(int v) { return {char(v & 0xff), char((v >> 8) & 0xff)}; }
std::string GifHeader(int w, int h) {  // with a two-colour global table
  return "GIF89a" + Le16(w) + Le16(h) + std::string("\x80\0\0", 3) + std::string("\0\0\0\xff\xff\xff", 6);
}
std::string Descriptor(int w, int h) { return "," + Le16(0) + Le16(0) + Le16(w) + Le16(h) + std::string(1, '\0'); }
// One sub-block holding a whole frame announcing w x h: what the image library meets when it
// scans the data of a frame byte by byte.
std::string HiddenFrame(int w, int h) { return char(11) + Descriptor(w, h) + char(2); }
// LZW of one pixel of colour 0 (clear, 0, end) in 3-bit codes.
const std::string kOnePixel = std::string("\x02\x02\x44\x01", 4);

// The 25 bytes of the in-house ad that made the decoder allocate 3.9 GB: a byte that starts
// no block, then a 62965x62965 frame.
const std::string kGiantBehindStrayByte =
    "GIF89a" + Le16(1) + Le16(1) + std::string(3, '\0') + std::string(1, '\0') + Descriptor(62965, 62965) + char(2);

// A JPEG whose real frame header sits behind a stuffed FF 00 pair: libjpeg skips the pair and
// reads w x h, while a walk that takes FF 00 for a marker with a length jumps over it and lands
// on a small frame header kept inside an APP1 segment (which libjpeg skips).
std::string JpegWithFrameBehindStuffedZero(int w, int h) {
  std::string real = TestMedia::Jpeg(8, 8, [](int, int) { return 0x808080ffu; });
  size_t at = 2;
  while (!(uint8_t(real[at]) == 0xFF && uint8_t(real[at + 1]) == 0xC0))
    at += 2 + ((uint8_t(real[at + 2]) << 8) | uint8_t(real[at + 3]));
  size_t sofLen = 2 + ((uint8_t(real[at + 2]) << 8) | uint8_t(real[at + 3]));
  std::string smallSof = real.substr(at, sofLen), giantSof = smallSof;
  giantSof[5] = char(h >> 8), giantSof[6] = char(h), giantSof[7] = char(w >> 8), giantSof[8] = char(w);
  std::string rest = real.substr(2, at - 2) + real.substr(at + sofLen);
  size_t skip = 6 + giantSof.size();  // from the FF 00 "length" to the small header
  std::string out = "\xFF\xD8\xFF";
  out += '\0';
  out += char(skip >> 8);
  out += char(skip);
  out += giantSof + "\xFF\xE1" + char((2 + sofLen) >> 8) + char(2 + sofLen) + smallSof + rest;
  return out;
}

struct Refusal {
  const char* name;
  std::string bytes;
  const char* message;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class ImageRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(ImageRefusalTest, RefusedWithAReason) {
  std::string error;
  EXPECT_FALSE(ImageDecoder::Decode(GetParam().bytes, &error));
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
  error.clear();
  EXPECT_FALSE(ImageDecoder::DecodeFrames(GetParam().bytes, &error));
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImageRefusalTest,
    ::testing::Values(
        Refusal{"empty", "", "no bytes"},
        Refusal{"text", "bytes of p.png", "not a PNG, JPEG or GIF"},
        Refusal{"bmp", TestMedia::Bmp(4, 4, [](int, int) { return 0xffffffffu; }), "not a PNG, JPEG or GIF"},
        Refusal{"cut_png_header", TestMedia::SolidPng(8, 8, 0xff0000ff).substr(0, 20), "damaged PNG header"},
        Refusal{"cut_png_data", TestMedia::SolidPng(64, 64, 0xff0000ff).substr(0, 60), "could not be decoded"},
        Refusal{"png_too_wide", PngAnnouncing(4097, 16), "4097x16 is larger than 4096x4096"},
        Refusal{"png_giant", PngAnnouncing(0x7fffffff, 0x7fffffff), "larger than"},
        Refusal{"jpeg_without_frame", std::string("\xFF\xD8\xFF\xD9", 4), "damaged JPEG header"},
        Refusal{"gif_too_large", TestMedia::Gif(2, 2, {{0xff0000, 10}}, 5000, 10), "larger than"},
        Refusal{"gif_frame_behind_a_stray_byte", kGiantBehindStrayByte, "62965x62965 is larger than 4096x4096"},
        Refusal{"gif_frame_inside_an_empty_frame",
                GifHeader(1, 1) + Descriptor(0, 1) + char(2) + HiddenFrame(62965, 62965) + std::string(1, '\0') + ";",
                "no GIF frame with pixels"},
        Refusal{"gif_frame_after_a_bad_code_size",
                GifHeader(1, 1) + Descriptor(1, 1) + char(13) + HiddenFrame(62965, 62965) + std::string(1, '\0') + ";",
                "no GIF frame with pixels"},
        Refusal{"jpeg_frame_behind_a_stuffed_zero", JpegWithFrameBehindStuffedZero(5000, 5000),
                "5000x5000 is larger than"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageDecoderTest, DataLeftAfterAFullFrameIsNotAnotherFrame) {
  // SDL_image stops reading a frame's LZW data once its pixels are full and would scan the rest
  // byte by byte: the second sub-block of this one-pixel frame would read as a 5000x5000 frame.
  std::string gif = GifHeader(1, 1) + Descriptor(1, 1) + kOnePixel + HiddenFrame(5000, 5000) + std::string(1, '\0') + ";";
  std::string error;
  auto frames = ImageDecoder::DecodeFrames(gif, &error);
  ASSERT_TRUE(frames) << error;
  ASSERT_EQ(frames->images.size(), 1u);
  EXPECT_EQ(frames->images[0].width(), 1);
}

TEST(ImageDecoderTest, GifFromACommonEncoderKeepsEveryPixel) {
  // Noise fills the code table (growing codes, then a clear code); runs repeat strings.
  const int w = 200, h = 120;
  std::vector<uint8_t> indices(size_t(w) * h);
  uint32_t seed = 12345;
  for (size_t i = 0; i < indices.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    indices[i] = i < indices.size() / 2 ? uint8_t(seed >> 24) : uint8_t(i / 700 * 37);
  }
  std::string error;
  auto frames = ImageDecoder::DecodeFrames(TestMedia::LzwGif(w, h, indices), &error);
  ASSERT_TRUE(frames) << error;
  ASSERT_EQ(frames->images.size(), 1u);
  int wrong = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) wrong += Rgba(frames->images[0], x, y) != TestMedia::GreyRamp(indices[size_t(y) * w + x]);
  EXPECT_EQ(wrong, 0);
}

TEST(ImageDecoderTest, PictureAtTheSizeLimitIsAccepted) {
  std::string error;
  auto img = ImageDecoder::Decode(TestMedia::SolidPng(ImageDecoder::kMaxSide, 2, 0x102030ff), &error);
  ASSERT_TRUE(img) << error;
  EXPECT_EQ(img->width(), ImageDecoder::kMaxSide);
}

TEST(ImageDecoderTest, GifFramesComeWithTheirDelays) {
  auto bytes = TestMedia::Gif(6, 4, {{0xff0000, 10}, {0x0000ff, 25}, {0x00ff00, 0}});
  plat::ImageProbe probe = plat::ImageProbe::Of(bytes);
  EXPECT_EQ(probe.format, plat::ImageProbe::Format::Gif);
  EXPECT_EQ(probe.frames, 3);
  std::string error;
  auto frames = ImageDecoder::DecodeFrames(bytes, &error);
  ASSERT_TRUE(frames) << error;
  ASSERT_EQ(frames->images.size(), 3u);
  EXPECT_EQ(frames->delaysMs, (std::vector<int>{100, 250, ImageDecoder::kDefaultFrameMs}));
  EXPECT_EQ(frames->images[0].width(), 6);
  EXPECT_EQ(Rgba(frames->images[0], 3, 2), 0xff0000ffu);
  EXPECT_EQ(Rgba(frames->images[1], 3, 2), 0x0000ffffu);
  EXPECT_EQ(Rgba(frames->images[2], 3, 2), 0x00ff00ffu);
  // Decode takes the first frame.
  auto still = ImageDecoder::Decode(bytes);
  ASSERT_TRUE(still);
  EXPECT_EQ(Rgba(*still, 0, 0), 0xff0000ffu);
}

TEST(ImageDecoderTest, ManyFramesOfALargeCanvasAreRefusedBeforeDecoding) {
  // Tiny frames, but the header asks for a 4096x4096 canvas per frame.
  std::vector<TestMedia::GifFrame> frames(5, {0xff0000, 10});
  std::string error;
  EXPECT_FALSE(ImageDecoder::DecodeFrames(TestMedia::Gif(2, 2, frames, 4096, 4096), &error));
  EXPECT_NE(error.find("5 frames of 4096x4096 are too many pixels"), std::string::npos) << error;
  // The first picture alone is within bounds.
  EXPECT_TRUE(ImageDecoder::Decode(TestMedia::Gif(2, 2, frames, 4096, 4096), &error)) << error;
}

TEST(ImageDecoderTest, StillPictureIsOneFrame) {
  auto frames = ImageDecoder::DecodeFrames(TestMedia::SolidPng(3, 3, 0x123456ff));
  ASSERT_TRUE(frames);
  ASSERT_EQ(frames->images.size(), 1u);
  EXPECT_EQ(frames->delaysMs, std::vector<int>{ImageDecoder::kDefaultFrameMs});
}

TEST(ImageDecoderTest, DecodedPictureBecomesASprite) {
  auto img = ImageDecoder::Decode(TestMedia::SolidPng(50, 20, 0x00ff00ff));
  ASSERT_TRUE(img);
  auto& lib = plat::SpriteLibrary::Get();
  lib.RegisterImage("test/decoded", std::move(*img), 2);
  ASSERT_TRUE(lib.Has("test/decoded"));
  EXPECT_EQ(lib.Size("test/decoded"), (plat::Vector2{25, 10})) << "design units at 2 px per unit";
  const plat::RgbaImage* stored = lib.Image("test/decoded");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->width(), 50);
  EXPECT_EQ(Rgba(*stored, 10, 10), 0x00ff00ffu);
}

}  // namespace
}  // namespace orq::test
