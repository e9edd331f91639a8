#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/system/Log.h"

namespace {
// Software drawing and no devices, so every run draws the same pixels on any machine.
class RenderEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    plat::Log::SetConsole(false);
  }
};
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new RenderEnvironment);
}  // namespace
