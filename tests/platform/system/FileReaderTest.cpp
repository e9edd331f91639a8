// The capped whole-file read of the option and settings files.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/system/FileReader.h"
#include "tests/platform/system/TempDir.h"

namespace plat {
namespace {

// The message of the refusal, or "" when the read succeeded with `expected`.
std::string Refusal(const std::filesystem::path& path, std::size_t limit, const std::string& expected = "") {
  try {
    const std::string text = FileReader::ReadCapped(path, limit);
    EXPECT_EQ(text, expected) << path;
    return "";
  } catch (const std::runtime_error& e) {
    return e.what();
  }
}

TEST(FileReader, ReadsUpToTheCapAndRefusesEverythingElseByName) {
  test::TempDir dir;
  const auto file = dir.path() / "opts.json";
  std::ofstream(file, std::ios::binary) << std::string(100, 'x');
  EXPECT_EQ(Refusal(file, 100, std::string(100, 'x')), "");  // exactly the cap is fine
  EXPECT_EQ(Refusal(file, 99), "'" + file.string() + "' is larger than 99 bytes");
  EXPECT_EQ(Refusal("/dev/zero", 4096), "'/dev/zero' is larger than 4096 bytes");  // no size to ask for
  EXPECT_EQ(Refusal("/dev/null", 4096, ""), "");
  EXPECT_EQ(Refusal(dir.path(), 4096), "'" + dir.path().string() + "' is a folder, not a file");
  EXPECT_EQ(Refusal(dir.path() / "missing", 4096),
            "cannot read '" + (dir.path() / "missing").string() + "': No such file or directory");
  EXPECT_EQ(Refusal("/dev/zero", FileReader::kDefaultLimit), "'/dev/zero' is larger than 16 MiB");
}

}  // namespace
}  // namespace plat
