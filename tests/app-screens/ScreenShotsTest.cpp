// Runs the built game, drives it with real pointer events from an input script and checks the
// pictures it saves: each must show its screen (not blank, the expected colours in place).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  bool Load(const fs::path& p) {
    SDL_Surface* raw = IMG_Load(p.string().c_str());
    if (raw == nullptr) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(raw);
    if (s == nullptr) return false;
    w = s->w;
    h = s->h;
    rgb.resize(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y)
      std::memcpy(&rgb[size_t(y) * size_t(w) * 3], static_cast<uint8_t*>(s->pixels) + y * s->pitch, size_t(w) * 3);
    SDL_FreeSurface(s);
    return true;
  }
  // Luma variance over the whole picture: a blank or single-colour frame is near 0.
  double Variance() const {
    double sum = 0, sq = 0;
    const size_t n = size_t(w) * size_t(h);
    for (size_t i = 0; i < n; ++i) {
      const double l = 0.3 * rgb[i * 3] + 0.59 * rgb[i * 3 + 1] + 0.11 * rgb[i * 3 + 2];
      sum += l;
      sq += l * l;
    }
    return sq / double(n) - (sum / double(n)) * (sum / double(n));
  }
  // Share of pixels in a region (fractions of the picture, top-left origin) that differ from
  // the same pixels of another picture of the same size.
  double Difference(const Picture& other, double x0, double y0, double x1, double y1) const {
    int differ = 0, all = 0;
    for (int y = int(y0 * h); y < int(y1 * h); ++y)
      for (int x = int(x0 * w); x < int(x1 * w); ++x) {
        const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 3;
        ++all;
        differ += std::abs(rgb[i] - other.rgb[i]) + std::abs(rgb[i + 1] - other.rgb[i + 1]) + std::abs(rgb[i + 2] - other.rgb[i + 2]) > 24;
      }
    return all == 0 ? 0 : double(differ) / all;
  }
  // Share of pixels in a region (fractions of the picture, top-left origin) near a colour.
  double Share(double x0, double y0, double x1, double y1, int r, int g, int b, int tolerance = 40) const {
    int hits = 0, all = 0;
    for (int y = int(y0 * h); y < int(y1 * h); ++y)
      for (int x = int(x0 * w); x < int(x1 * w); ++x) {
        const uint8_t* p = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
        ++all;
        hits += std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
      }
    return all == 0 ? 0 : double(hits) / all;
  }
};

class ScreenShotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("spire-screens-" + std::to_string(rd()));
    fs::create_directories(dir / "data");
  }
  void TearDown() override {
    if (!HasFailure()) {
      std::error_code ec;
      fs::remove_all(dir, ec);
    }
  }
  // A returning player: past the first level and the skin lesson, with coins.
  void ReturningPlayer() {
    std::ofstream(dir / "data" / "prefs.json") << R"({"first_open_game": 1, "done_tutorial_skin": 1})";
    std::ofstream(dir / "data" / "data.dat")
        << R"({"maxLevelUnlock":12,"coin":1200,"isSound":true,"isMusic":true,"currentLanguage":"English"})";
  }
  int Run(const std::string& script, const std::string& extra) {
    std::ofstream(dir / "script.txt") << script;
    const std::string cmd = "cd " + dir.string() + " && " + std::string(SPIRE_SIEGE_BIN) +
                            " --headless --window-size 540x960 --data-dir " + (dir / "data").string() +
                            " --input-script script.txt " + extra + " > run.log 2>&1";
    return std::system(cmd.c_str());
  }
  Picture Shot(const std::string& name) {
    Picture p;
    EXPECT_TRUE(p.Load(dir / name)) << name << " missing (see " << (dir / "run.log") << ")";
    return p;
  }
  fs::path dir;
};

TEST_F(ScreenShotsTest, SplashAndFirstLevelOfANewPlayer) {
  ASSERT_EQ(Run("1.0 shot splash.png\n6.0 shot level.png\n6.5 quit\n", ""), 0);
  Picture splash = Shot("splash.png");
  Picture level = Shot("level.png");
  ASSERT_EQ(splash.w, 540);
  EXPECT_GT(splash.Variance(), 200);
  EXPECT_GT(level.Variance(), 200);
  // The splash title is white text over the night sky; the level's caption ribbon is red.
  EXPECT_GT(splash.Share(0.15, 0.45, 0.85, 0.52, 255, 255, 255, 30), 0.1);
  EXPECT_GT(level.Share(0.2, 0.1, 0.8, 0.14, 0xe8, 0x44, 0x3a, 50), 0.3);
  // The purple Skip button sits under the coin counter, off the enemy tower's bottom floor.
  EXPECT_GT(level.Share(0.75, 0.185, 0.95, 0.22, 0x9a, 0x5a, 0xe0, 40), 0.2);
  EXPECT_LT(level.Share(0.5, 0.8, 1.0, 1.0, 0x9a, 0x5a, 0xe0, 40), 0.01);
}

TEST_F(ScreenShotsTest, MenuSettingsAndSkinShopByTaps) {
  ReturningPlayer();
  // Two long drags up the skin list scroll it to its end.
  std::string drags;
  for (double t : {11.5, 13.0}) {
    drags += std::to_string(t) + " down 540 1400\n";
    for (int i = 1; i <= 8; ++i) drags += std::to_string(t + 0.1 * i) + " move 540 " + std::to_string(1400 - 125 * i) + "\n";
    drags += std::to_string(t + 0.9) + " up 540 400\n";
  }
  ASSERT_EQ(Run("6.0 shot menu.png\n6.5 tap 110 90\n8.0 shot settings.png\n8.2 tap 960 390\n"
                "9.0 tap 950 1090\n11 shot skins.png\n" + drags + "16 shot skins-scrolled.png\n16.5 quit\n",
                ""),
            0);
  Picture menu = Shot("menu.png");
  Picture settings = Shot("settings.png");
  Picture skins = Shot("skins.png");
  Picture scrolled = Shot("skins-scrolled.png");
  for (const Picture* p : {&menu, &settings, &skins, &scrolled}) EXPECT_GT(p->Variance(), 200);
  // Scrolled to its end, the list stays inside its view: the title, the coin counter and the
  // Use button above it are drawn exactly as before the scroll...
  struct Region {
    const char* what;
    double x0, y0, x1, y1;
  };
  for (const Region r : {Region{"title", 0.2, 0.03, 0.8, 0.09}, Region{"coin counter", 0.08, 0.14, 0.36, 0.18},
                         Region{"Use button", 0.77, 0.37, 0.93, 0.405}})
    EXPECT_LT(scrolled.Difference(skins, r.x0, r.y0, r.x1, r.y1), 0.01) << r.what;
  EXPECT_GT(scrolled.Difference(skins, 0.1, 0.45, 0.9, 0.85), 0.2) << "the list did not scroll";
  // ...and its last row ends on the sheet above the banner, not under it.
  EXPECT_GT(scrolled.Share(0.1, 0.9, 0.9, 0.908, 0xf4, 0xe0, 0xc0, 40), 0.8);
  // The big green Play button.
  EXPECT_GT(menu.Share(0.3, 0.62, 0.7, 0.68, 0x4c, 0xc6, 0x3a, 45), 0.4);
  // The cream panel sheet of the settings and of the skin shop, which the menu lacks there.
  EXPECT_GT(settings.Share(0.15, 0.25, 0.85, 0.3, 0xf4, 0xe0, 0xc0, 40), 0.4);
  EXPECT_LT(menu.Share(0.15, 0.25, 0.85, 0.3, 0xf4, 0xe0, 0xc0, 40), 0.2);
  EXPECT_GT(skins.Share(0.06, 0.2, 0.94, 0.23, 0xf4, 0xe0, 0xc0, 40), 0.4);
}

TEST_F(ScreenShotsTest, WinPanelAfterAPlayedLevel) {
  // The bot plays level 1 with the pointer (won after about 6 s); the win panel shows before the run ends.
  ASSERT_EQ(Run("8.0 shot win.png\n", "--level 1 --autoplay"), 0);
  Picture win = Shot("win.png");
  EXPECT_GT(win.Variance(), 200);
  // The green Next button at the bottom of the panel.
  EXPECT_GT(win.Share(0.3, 0.6, 0.7, 0.85, 0x4c, 0xc6, 0x3a, 45), 0.05);
}

TEST_F(ScreenShotsTest, LosePanelWithItsNativeAdAfterALosingMove) {
  // Level 5's first floor beats the hero: lost at about 3 s.
  ASSERT_EQ(Run("6.0 shot lose.png\n", "--level 5 --plan 0.0"), 0);
  Picture lose = Shot("lose.png");
  EXPECT_GT(lose.Variance(), 200);
  // The cream sheet, its green Replay button, and the white native ad panel between the sheet and the banner.
  EXPECT_GT(lose.Share(0.15, 0.36, 0.85, 0.42, 0xf4, 0xe0, 0xc0, 40), 0.4);
  EXPECT_GT(lose.Share(0.3, 0.415, 0.7, 0.46, 0x4c, 0xc6, 0x3a, 45), 0.4);
  // Home is a full yellow button under the purple Skip, not a small icon in the sheet's corner.
  EXPECT_GT(lose.Share(0.38, 0.57, 0.66, 0.61, 0xf6, 0xb8, 0x2a, 50), 0.4);
  EXPECT_GT(lose.Share(0.05, 0.72, 0.95, 0.84, 0xfd, 0xfd, 0xfd, 12), 0.3);
  EXPECT_LT(lose.Share(0.05, 0.65, 0.95, 0.7, 0xfd, 0xfd, 0xfd, 12), 0.05);
}

// Stone of the towers' floors, and the hero's blue tunic.
constexpr int kStone[3] = {140, 140, 146};
constexpr int kTunic[3] = {70, 135, 205};

TEST_F(ScreenShotsTest, BoardStaysClearOfTheTopControlsAndTheBanner) {
  // Past the banner level: every level shows a bottom banner.
  ReturningPlayer();
  ASSERT_EQ(Run("4.0 shot level.png\n4.2 quit\n", "--level 3"), 0);
  Picture three = Shot("level.png");
  // The ground floors just above the banner strip: once hidden under the large banner.
  EXPECT_GT(three.Share(0.55, 0.80, 0.92, 0.88, kStone[0], kStone[1], kStone[2], 30), 0.3);

  ASSERT_EQ(Run("4.0 shot level.png\n4.2 quit\n", "--level 200"), 0);
  Picture tall = Shot("level.png");
  // Six floors: nothing of the tower in the band of the ribbon and Skip, its top floor below it,
  // its ground floor above the banner.
  EXPECT_LT(tall.Share(0.55, 0.0, 1.0, 0.24, kStone[0], kStone[1], kStone[2], 30), 0.03);
  EXPECT_GT(tall.Share(0.68, 0.26, 0.95, 0.40, kStone[0], kStone[1], kStone[2], 30), 0.15);
  EXPECT_GT(tall.Share(0.55, 0.80, 0.92, 0.88, kStone[0], kStone[1], kStone[2], 30), 0.2);
}

TEST_F(ScreenShotsTest, DraggedHeroShowsOverTheEnemyTower) {
  ReturningPlayer();
  // Level 10: the hero is picked up on its floor and held over the enemy's second floor.
  ASSERT_EQ(Run("2.5 down 230 1630\n2.6 move 400 1450\n2.7 move 600 1330\n2.8 move 800 1240\n3.0 shot drag.png\n"
                "3.2 up 800 1240\n3.4 quit\n",
                "--level 10"),
            0);
  Picture drag = Shot("drag.png");
  EXPECT_GT(drag.Share(0.68, 0.60, 0.79, 0.66, kTunic[0], kTunic[1], kTunic[2], 30), 0.05);
}

TEST_F(ScreenShotsTest, LevelLessonsStartTheHandOnTheHeroAndTheTapLessonHasItsCaption) {
  // Just after the lessons appear: the hand has not yet glided far from where it starts.
  ASSERT_EQ(Run("1.45 shot drag.png\n1.5 quit\n", "--level 1"), 0);
  ASSERT_EQ(Run("1.45 shot tap.png\n1.5 quit\n", "--level 2"), 0);
  Picture drag = Shot("drag.png");
  Picture tap = Shot("tap.png");
  EXPECT_GT(drag.Share(0.2, 0.80, 0.36, 0.89, 0xff, 0xf0, 0xe0, 25), 0.025);  // the light hand on the hero
  EXPECT_GT(tap.Share(0.1, 0.26, 0.9, 0.3, 255, 255, 255, 20), 0.1);        // "Tap a floor to fly there"
}

TEST_F(ScreenShotsTest, SkinLessonPointsAboveTheBannerAndKeepsTheHerosFaceClear) {
  std::ofstream(dir / "data" / "prefs.json") << R"({"first_open_game": 1, "init_consent": 1})";
  std::ofstream(dir / "data" / "data.dat")
      << R"({"maxLevelUnlock":10,"coin":1200,"isSound":true,"isMusic":true,"currentLanguage":"English"})";
  ASSERT_EQ(Run("7.0 shot lesson.png\n7.1 quit\n", ""), 0);
  Picture lesson = Shot("lesson.png");
  // The light hand hangs over the skin button, above the banner that fills the bottom.
  const double hand = lesson.Share(0.81, 0.50, 0.94, 0.57, 0xff, 0xf0, 0xe0, 25);
  // The white caption sits over the tower, not across the hero's face.
  const double caption = lesson.Share(0.2, 0.45, 0.8, 0.48, 255, 255, 255, 20);
  const double face = lesson.Share(0.13, 0.35, 0.87, 0.39, 255, 255, 255, 20);
  EXPECT_GT(hand, 0.04);
  EXPECT_GT(caption, 0.12);
  EXPECT_LT(face, 0.02);
}

TEST_F(ScreenShotsTest, WindowUnderXvfbTakesTheMenuPicture) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  ReturningPlayer();
  std::ofstream(dir / "script.txt") << "6.0 shot menu.png\n6.5 quit\n";
  // The X11 path loads the desktop's system libraries (D-Bus), whose own start-up allocations a
  // sanitized build would report as leaks; the game's own memory is checked by the other runs.
  const std::string cmd = "cd " + dir.string() + " && ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy xvfb-run -a -s \"-screen 0 720x1280x24\" " +
                          std::string(SPIRE_SIEGE_BIN) + " --ads-auto-close 0 --window-size 540x960 --data-dir " + (dir / "data").string() +
                          " --input-script script.txt > run.log 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  Picture menu = Shot("menu.png");
  EXPECT_GT(menu.Variance(), 200);
  EXPECT_GT(menu.Share(0.3, 0.62, 0.7, 0.68, 0x4c, 0xc6, 0x3a, 45), 0.4);
}

}  // namespace
