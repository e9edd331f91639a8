/*
 * Checks how Resources finds its folder and reads text and bytes from it. The fixture fills a
 * temporary folder and makes it the root; the plain tests do without that folder and look at how a
 * root is chosen when none is given. The root is static state shared by the whole process, so it
 * has to be set before a load and cleared again afterwards.
 */
#include "platform/system/Resources.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/system/Json.h"
#include "tests/platform/system/TempDir.h"

namespace plat {
namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.path() / "text");
    std::ofstream(dir.path() / "text" / "Level_Config.json") << "[1]";
    std::ofstream(dir.path() / "text" / "test_ids.txt") << "abc";
    // The three leading bytes are the UTF-8 byte order mark; LoadText has to drop them, so Bom
    // reads as {}.
    std::ofstream(dir.path() / "text" / "Bom.json") << "\xEF\xBB\xBF{}";
    Resources::SetRoot(dir.path());
  }
  void TearDown() override { Resources::SetRoot({}); }
  test::TempDir dir;
};

TEST_F(ResourcesTest, LoadTextByNameOrFileName) {
  struct Case { const char* name; std::optional<std::string> text; };
  for (const Case& c : {Case{"Level_Config", "[1]"}, Case{"Level_Config.json", "[1]"},
                        Case{"test_ids", "abc"}, Case{"Bom", "{}"}, Case{"Missing", std::nullopt}}) {
    EXPECT_EQ(Resources::LoadText(c.name), c.text) << c.name;
  }
}

TEST_F(ResourcesTest, LoadBytesRelativeToRoot) {
  auto b = Resources::LoadBytes("text/test_ids.txt");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->size(), 3u);
  EXPECT_FALSE(Resources::LoadBytes("nope.png"));
}

TEST(ResourcesRoot, EnvironmentThenBuildDefault) {
  Resources::SetRoot({});
  // The test runner sets SPIRE_RESOURCES_DIR to the source tree's resources folder.
  EXPECT_TRUE(std::filesystem::is_directory(Resources::Root() / "i18n")) << Resources::Root();
}

TEST(ResourcesRoot, InstalledProgramFindsShareFolderBesideIt) {
  test::TempDir prefix;
  // The program file itself is not created: the lookup works from its path, going from bin up to
  // the prefix and down into share.
  std::filesystem::create_directories(prefix.path() / "bin");
  // Without the resources in <prefix>/share/spire-siege the build's folder is used.
  EXPECT_EQ(Resources::InstalledRootOf(prefix.path() / "bin" / "spire-siege"), std::nullopt);
  std::filesystem::create_directories(prefix.path() / "share" / "spire-siege" / "text");
  EXPECT_EQ(Resources::InstalledRootOf(prefix.path() / "bin" / "spire-siege"),
            prefix.path() / "share" / "spire-siege");
}

}  // namespace
}  // namespace plat
