/*
 * Runs the file helpers against real folders on disk: writing, reading, listing, moving, deleting
 * and clearing leftovers. The fixture points the process-wide root at a temporary folder, and its
 * tests reach that folder either through PersistentDataPath() or through dir.str(). The root is
 * shared static state, so it must be set before a path is asked for. The last two tests cover how
 * the root is chosen from the environment and which temporary files may be removed.
 */
#include "platform/system/DataFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/platform/system/TempDir.h"

namespace plat {
namespace {

class DataFolderTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture object for each test, so every body starts with its own folder,
  // which lives until the fixture is destroyed.
  void SetUp() override { DataFolder::SetRoot(dir.path()); }
  test::TempDir dir;
};

TEST_F(DataFolderTest, WriteReadCreatesParentsAndReplaces) {
  // Neither "adinhouse" nor "sub" exists yet, so the first write has to create both.
  std::string p = DataFolder::PersistentDataPath() + "adinhouse/sub/data.dat";
  DataFolder::WriteAllText(p, "{\"coin\":1}");
  EXPECT_EQ(DataFolder::ReadAllText(p), "{\"coin\":1}");
  DataFolder::WriteAllText(p, "Dữ liệu");
  EXPECT_EQ(DataFolder::ReadAllText(p), "Dữ liệu");
  // A zero byte, 0xff and a newline would expose string-terminated or text-mode handling. Three
  // bytes also replace an 11-byte UTF-8 text, so a longer old tail must not survive.
  std::vector<std::byte> bytes{std::byte{0}, std::byte{0xff}, std::byte{10}};
  DataFolder::WriteAllBytes(p, bytes);
  EXPECT_EQ(DataFolder::ReadAllBytes(p), bytes);
  EXPECT_EQ(DataFolder::List(dir.str() + "adinhouse/sub"), std::vector<std::string>{"data.dat"});
}

TEST_F(DataFolderTest, FailedWriteLeavesOldFileAndNoTemp) {
  std::string p = dir.str() + "data.dat";
  std::filesystem::create_directories(p + "/x");  // rename onto a non-empty folder fails
  EXPECT_THROW(DataFolder::WriteAllText(p, "new"), std::runtime_error);
  // List leaves out folders, so the blocking "data.dat" folder does not count, while a leftover
  // temporary file would.
  EXPECT_EQ(DataFolder::List(dir.str()), std::vector<std::string>{});
}

TEST_F(DataFolderTest, ExistsDeleteMoveList) {
  std::string a = dir.str() + "a.dat", b = dir.str() + "b.dat";
  EXPECT_FALSE(DataFolder::Exists(a));
  EXPECT_NO_THROW(DataFolder::Delete(a));  // missing is fine
  DataFolder::WriteAllText(a, "1");
  DataFolder::WriteAllText(b, "2");
  DataFolder::CreateDirectory(dir.str() + "folder");
  // Exists answers for files only; a folder needs DirectoryExists.
  EXPECT_FALSE(DataFolder::Exists(dir.str() + "folder"));
  EXPECT_TRUE(DataFolder::DirectoryExists(dir.str() + "folder"));
  // The comparison is order-sensitive, so the names must come back sorted and without the folder.
  EXPECT_EQ(DataFolder::List(dir.str()), (std::vector<std::string>{"a.dat", "b.dat"}));
  EXPECT_TRUE(DataFolder::Move(a, b));  // replaces
  EXPECT_FALSE(DataFolder::Exists(a));
  EXPECT_EQ(DataFolder::ReadAllText(b), "1");
  EXPECT_FALSE(DataFolder::Move(a, b));  // source gone
  DataFolder::Delete(b);
  EXPECT_FALSE(DataFolder::Exists(b));
  EXPECT_EQ(DataFolder::List(dir.str() + "missing"), std::vector<std::string>{});
}

TEST_F(DataFolderTest, ReadingMissingThrows) {
  EXPECT_THROW(DataFolder::ReadAllText(dir.str() + "nope"), std::runtime_error);
  EXPECT_THROW(DataFolder::ReadAllText(dir.str()), std::runtime_error);  // a folder
}

// Restores an environment variable at the end of a test.
class EnvGuard {
 public:
  // The value is copied because a later setenv may invalidate the pointer from getenv.
  explicit EnvGuard(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v, had_ = true;
  }
  // A variable that was unset before must be removed again, not set to an empty text.
  ~EnvGuard() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::string old_;
  // Tells "unset" from "set but empty", since old_ is empty in both cases.
  bool had_ = false;
};

TEST(DataFolderRoot, DefaultsFromEnvironment) {
  EnvGuard g1("SPIRE_SIEGE_DATA_DIR"), g2("XDG_DATA_HOME"), g3("HOME");
  // An empty root drops the explicit folder. The environment is then looked up on each call, so
  // the changes below take effect without another SetRoot.
  DataFolder::SetRoot({});
  unsetenv("SPIRE_SIEGE_DATA_DIR");
  setenv("XDG_DATA_HOME", "/xdg", 1);
  EXPECT_EQ(DataFolder::PersistentDataPath(), "/xdg/spire-siege/");
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/p", 1);
  EXPECT_EQ(DataFolder::Root(), "/home/p/.local/share/spire-siege");
  // This variable wins over HOME and is used as it stands, with no "spire-siege" added.
  setenv("SPIRE_SIEGE_DATA_DIR", "/data/dir", 1);
  EXPECT_EQ(DataFolder::PersistentDataPath(), "/data/dir/");
  // An explicit root beats the environment: the variable above is still set here.
  DataFolder::SetRoot("/given");
  EXPECT_EQ(DataFolder::Root(), "/given");
  DataFolder::SetRoot({});
}

// A write killed between its temp file and the rename leaves "<name>.tmp-<pid>-<n>" behind.
TEST_F(DataFolderTest, StaleTemporariesAreRemoved) {
  const std::string root = DataFolder::PersistentDataPath();
  // Linux process ids stay below pid_max, so this number belongs to no process. stol also drops
  // the newline at the end of the file.
  const std::string dead = std::to_string(std::stol(DataFolder::ReadAllText("/proc/sys/kernel/pid_max")));
  const std::string self = std::to_string(::getpid());
  const struct {
    std::string name;
    bool old;  // written two minutes ago
    bool kept;
  } cases[] = {
      {"data.dat", true, true},
      {"data.dat.tmp-" + dead + "-0", false, false},   // its process is gone
      {"data.dat.tmp-" + self + "-7", false, true},    // a write in progress
      {"data.dat.tmp-" + self + "-8", true, false},    // no write takes that long
      {"data.dat.tmp-" + dead, false, true},           // not a name the writer makes
      {"data.dat.tmp-x-1", true, true},
      {"data.dat.bad", true, true},
      {"prefs.json.tmp-" + dead + "-0", false, true},  // another file's
  };
  for (const auto& c : cases) {
    std::ofstream(root + c.name) << "x";
    if (c.old)
      std::filesystem::last_write_time(root + c.name,
                                       std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2));
  }
  DataFolder::RemoveStaleTemporaries(root + "data.dat");
  // One call for "data.dat" must settle all rows, including the leftover of "prefs.json", which
  // stays because cleaning is limited to the given file's own temporaries.
  for (const auto& c : cases) EXPECT_EQ(DataFolder::Exists(root + c.name), c.kept) << c.name;
  DataFolder::RemoveStaleTemporaries(root + "missing/data.dat");  // no folder: nothing to do
}

}  // namespace
}  // namespace plat
