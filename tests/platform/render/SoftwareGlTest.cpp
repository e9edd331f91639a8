#include <gtest/gtest.h>

#include "platform/render/SoftwareGl.h"

namespace plat {
namespace {

// Only CPU rasterisers make the window switch to SDL's software renderer; a real GPU keeps GL.
TEST(SoftwareGlTest, TellsCpuRasterisersFromGpus) {
  struct Case {
    const char* renderer;
    bool software;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa DRI swrast", true},
      {"Software Rasterizer", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
      {"AMD Radeon RX 580 (polaris10, LLVM 15.0.6, DRM 3.49)", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSoftwareGl(c.renderer), c.software) << c.renderer;
}

}  // namespace
}  // namespace plat
