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

struct Refusal {
  const char* name;
  std::string bytes;
  const char* message;
};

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
        Refusal{"gif_too_large", TestMedia::Gif(2, 2, {{0xff0000, 10}}, 5000, 10), "larger than"}),
    [](const auto& info) { return std::string(info.param.name); });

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
