/*
 * Checks the values reported about the device and the build. Language detection has two steps: an
 * environment variable supplies a locale, and the locale is mapped to a language name. The
 * identifier lives in a file under the DataFolder root, so that test switches between two
 * temporary roots to act as two installs.
 */
#include "platform/system/DeviceInfo.h"

#include <gtest/gtest.h>

#include "platform/system/DataFolder.h"
#include "platform/system/Log.h"
#include "tests/platform/system/TempDir.h"

namespace plat {
namespace {

TEST(DeviceInfo, LanguageNameForLocale) {
  struct Case { const char* locale; const char* name; };
  // Encoding and "@" suffixes are ignored, "_" and "-" both separate the region, and letter case
  // does not matter. In these rows the region decides only for Chinese: CN is simplified, TW and
  // HK are traditional. Unknown or neutral locales give English.
  const Case cases[] = {
      {"en_US.UTF-8", "English"}, {"vi_VN.UTF-8", "Vietnamese"}, {"vi", "Vietnamese"},
      {"de_DE@euro", "German"},   {"fr_CA", "French"},           {"pt_BR.utf8", "Portuguese"},
      {"ja_JP", "Japanese"},      {"ko-KR", "Korean"},           {"nb_NO", "Norwegian"},
      {"zh_CN.UTF-8", "ChineseSimplified"}, {"zh_TW", "ChineseTraditional"}, {"zh_HK", "ChineseTraditional"},
      {"C", "English"},           {"POSIX", "English"},          {"", "English"},
      {"xx_YY", "English"},       {"C.UTF-8", "English"},        {"ES_es", "Spanish"},
  };
  for (const Case& c : cases) EXPECT_EQ(DeviceInfo::LanguageNameForLocale(c.locale), c.name) << c.locale;
}

TEST(DeviceInfo, SystemLanguagePrecedence) {
  // LC_ALL beats LC_MESSAGES, which beats LANG. Each variable holds a different language, so the
  // result tells which one was read.
  setenv("LANG", "de_DE.UTF-8", 1);
  setenv("LC_MESSAGES", "vi_VN.UTF-8", 1);
  setenv("LC_ALL", "", 1);  // empty counts as unset
  EXPECT_EQ(DeviceInfo::SystemLanguage(), "Vietnamese");
  setenv("LC_ALL", "fr_FR", 1);
  EXPECT_EQ(DeviceInfo::SystemLanguage(), "French");
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  EXPECT_EQ(DeviceInfo::SystemLanguage(), "German");
  unsetenv("LANG");
  EXPECT_EQ(DeviceInfo::SystemLanguage(), "English");
}

TEST(DeviceInfo, IdentifierIsStableAcrossRestarts) {
  Log::SetConsole(false);
  test::TempDir a, b;
  DataFolder::SetRoot(a.path());
  std::string id = DeviceInfo::DeviceUniqueIdentifier();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(DataFolder::ReadAllText(a.str() + "device_id"), id);
  DataFolder::SetRoot(b.path());  // another install
  std::string other = DeviceInfo::DeviceUniqueIdentifier();
  // The identifier must follow the root; a value cached from the first folder would fail here.
  EXPECT_NE(other, id);
  DataFolder::SetRoot(a.path());  // read back from the file, as after a restart
  EXPECT_EQ(DeviceInfo::DeviceUniqueIdentifier(), id);
  // A damaged file is replaced by a fresh id.
  DataFolder::WriteAllText(b.str() + "device_id", "not-an-id");
  // The root was still the first folder while the file was damaged, so this switch makes the next
  // call read the damaged file.
  DataFolder::SetRoot(b.path());
  std::string fresh = DeviceInfo::DeviceUniqueIdentifier();
  EXPECT_EQ(fresh.size(), 32u);
  // The earlier id of this folder is not remembered either; only the file counts.
  EXPECT_NE(fresh, other);
  EXPECT_EQ(DataFolder::ReadAllText(b.str() + "device_id"), fresh);
  // Both folders vanish at the end of the test, so the shared root must not keep pointing at one.
  DataFolder::SetRoot({});
}

TEST(DeviceInfo, BuildValues) {
  EXPECT_EQ(DeviceInfo::AppVersion(), "0.1.0");
  EXPECT_EQ(DeviceInfo::PackageIdentifier(), "com.orq.spiresiege");
  EXPECT_EQ(DeviceInfo::PlatformName(), "Linux");
}

}  // namespace
}  // namespace plat
