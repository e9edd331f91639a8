/*
 * Checks the choice of language and the lookup of texts. Tables come from "i18n" under the
 * Resources root, and the chosen language is remembered under the DataFolder root. With no
 * remembered choice the device language decides. All of this is static state, so the fixture sets
 * both roots first and then makes Prefs and Localization forget what they held.
 */
#include "platform/system/Localization.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/system/DataFolder.h"
#include "platform/system/Json.h"
#include "platform/system/Log.h"
#include "platform/system/Prefs.h"
#include "platform/system/Resources.h"
#include "tests/platform/system/TempDir.h"

namespace plat {
namespace {

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    std::filesystem::create_directories(res.path() / "i18n");
    // "only_en" is missing from the Vietnamese table on purpose, to show that a lookup does not
    // fall back to English for single keys.
    std::ofstream(res.path() / "i18n" / "English.json") << R"({"hello":"Hello","only_en":"E"})";
    std::ofstream(res.path() / "i18n" / "Vietnamese.json") << R"({"hello":"Xin chào"})";
    Resources::SetRoot(res.path());
    DataFolder::SetRoot(data.path());
    Prefs::Reload();
    Localization::Reset();
    // Setting this after Reset still counts, because the language is chosen on first use. The
    // first-start test relies on that when it changes LANG again.
    setenv("LANG", "en_US.UTF-8", 1);
  }
  // Runs before the two temporary folders are destroyed, since they are members of the fixture.
  void TearDown() override {
    Localization::Reset();
    Resources::SetRoot({});
    Prefs::Reload();
  }
  test::TempDir res, data;
};

TEST_F(LocalizationTest, GetTranslatesAndMissingKeyIsEmpty) {
  EXPECT_EQ(Localization::CurrentLanguage(), "English");
  EXPECT_EQ(Localization::Get("hello"), "Hello");
  EXPECT_EQ(Localization::Get("nope"), "");
  Localization::SetLanguage("Vietnamese");
  EXPECT_EQ(Localization::CurrentLanguage(), "Vietnamese");
  EXPECT_EQ(Localization::Get("hello"), "Xin chào");
  EXPECT_EQ(Localization::Get("only_en"), "");
}

TEST_F(LocalizationTest, UnknownLanguageFallsBackToEnglish) {
  for (const char* name : {"Klingon", "", "../English"}) {
    // Switching to Vietnamese first makes sure that English afterwards comes from the fallback and
    // is not simply left over.
    Localization::SetLanguage("Vietnamese");
    Localization::SetLanguage(name);
    EXPECT_EQ(Localization::CurrentLanguage(), "English") << name;
    EXPECT_EQ(Localization::Get("hello"), "Hello") << name;
  }
}

TEST_F(LocalizationTest, FirstStartUsesDeviceLanguageThenRemembersChoice) {
  setenv("LANG", "vi_VN.UTF-8", 1);
  EXPECT_EQ(Localization::CurrentLanguage(), "Vietnamese");
  Localization::SetLanguage("English");
  // LANG still says Vietnamese, so English can only come from the remembered choice.
  Localization::Reset();  // a restart
  EXPECT_EQ(Localization::CurrentLanguage(), "English");
}

TEST_F(LocalizationTest, ListenersHearChangesOnly) {
  int calls = 0;
  int id = Localization::AddLanguageChangedListener([&] { ++calls; });
  Localization::SetLanguage("Vietnamese");
  // Setting the current language again is no change, so the count stays at 1.
  Localization::SetLanguage("Vietnamese");
  EXPECT_EQ(calls, 1);
  Localization::RemoveLanguageChangedListener(id);
  Localization::SetLanguage("English");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"English", "Vietnamese"}));
}

// The shipped tables: valid, sorted keys, same keys in every language.
TEST(LocalizationTables, ShippedTablesAgree) {
  Resources::SetRoot({});
  auto dir = Resources::Root() / "i18n";
  std::vector<std::string> englishKeys;
  for (const auto& lang : {"English", "Vietnamese"}) {
    std::ifstream in(dir / (std::string(lang) + ".json"));
    std::string text((std::istreambuf_iterator<char>(in)), {});
    auto j = json::Parse(text);
    ASSERT_TRUE(j.is_object()) << lang;
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.items()) {
      EXPECT_TRUE(v.is_string()) << lang << " " << k;
      keys.push_back(k);
    }
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end())) << lang;
    // English comes first in the loop and becomes the reference that the next table is compared
    // with.
    if (englishKeys.empty()) englishKeys = keys;
    else EXPECT_EQ(keys, englishKeys) << lang;
  }
}

}  // namespace
}  // namespace plat
