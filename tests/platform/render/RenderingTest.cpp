/*
 * Builds small scenes of canvases, images, texts and sprites, draws them with the software
 * renderer, and checks draw order, pixels, clipping, fading and pointer hits. The fixture empties
 * the engine around each of its tests and fixes the screen at the reference size, so points and
 * sizes can be worked out by hand from the 1080 by 1920 picture. Scene helpers create objects in
 * the engine, a renderer or draw list picks them up from there, and the checks read its pixels or
 * item list. The later tests need no scene: they drive the font library, the raster painter and
 * the sprite library directly, two of which are shared instances that keep their contents between
 * tests.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <array>
#include <functional>
#include <set>
#include <thread>
#include <chrono>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Camera.h"
#include "platform/input/Screen.h"
#include "platform/input/UiRaycast.h"
#include "platform/render/Canvas.h"
#include "platform/render/CanvasGroup.h"
#include "platform/render/DrawList.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/Paint.h"
#include "platform/render/Sdf.h"
#include "platform/render/Raster.h"
#include "platform/render/Image.h"
#include "platform/render/RectMask.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shape.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"

namespace plat {
namespace {

class RenderingTest : public ::testing::Test {
 protected:
  // The engine and the screen size are shared state, so both are set before a test creates
  // objects. With the screen at reference size, a raycast point such as (540, 460) can be given
  // directly in reference units.
  void SetUp() override {
    Engine::Get().Reset();
    Screen::SetResolution(Screen::kReferenceWidth, Screen::kReferenceHeight);
  }
  void TearDown() override { Engine::Get().Reset(); }

  static Canvas* MakeCanvas(const char* name, int order = 0) {
    GameObject* g = GameObject::Create(name);
    auto* c = g->AddComponent<Canvas>();
    c->sortingOrder = order;
    return c;
  }
  template <class T>
  static T* MakeUi(const char* name, Transform* parent, Vector2 pos, Vector2 size) {
    // The RectTransform is added and given its position and size before the component under test,
    // which therefore joins an object that already has its layout. Callers get the component back,
    // not the object, and reach the rest through it.
    GameObject* g = GameObject::Create(name, parent);
    auto* rt = g->AddComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return g->AddComponent<T>();
  }

  // A small level-like scene: a background, world sprites, a panel with text and shapes.
  static void BuildScene() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->orthographicSize = 8;
    Canvas* back = MakeCanvas("Back", -10);
    back->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    auto* bg = MakeUi<Image>("bg", back->transform(), {0, 0}, {0, 0});
    // The image was created with a zero size; its extent comes from this call, which ties it to
    // the canvas.
    bg->GetComponent<RectTransform>()->StretchToParent();
    bg->sprite = "bg_0";
    const char* kinds[] = {"e_0", "e_3", "hero_1", "ob_4", "tg_0", "coin"};
    for (int i = 0; i < 6; ++i) {
      GameObject* s = GameObject::Create(kinds[i]);
      // The sprites step right by 1.3 from x = -3 to 3.5, while y alternates between -1 and 0.
      // Neighbours differ in height, order and mirroring: those with odd i are flipped.
      s->transform()->localPosition = Vector3(-3.0f + float(i) * 1.3f, -1.0f + float(i % 2), 0);
      auto* sr = s->AddComponent<SpriteRenderer>();
      sr->sprite = kinds[i];
      sr->sortingOrder = i;
      sr->flipX = i % 2 == 1;
    }
    Canvas* ui = MakeCanvas("UI", 5);
    auto* panel = MakeUi<Image>("panel", ui->transform(), {0, 300}, {700, 360});
    panel->sprite = "panel";
    panel->type = Image::Type::Sliced;
    auto* title = MakeUi<Text>("title", panel->transform(), {0, 100}, {600, 90});
    title->text = "Tầng 12 — Chiến thắng!";
    title->fontSize = 56;
    title->bold = true;
    title->color = Color::Hex(0xffffff);
    title->outlineWidth = 4;
    auto* bar = MakeUi<Image>("bar", panel->transform(), {0, -40}, {500, 40});
    bar->color = Color::Hex(0x4cc63a);
    bar->type = Image::Type::Filled;
    // A partial fill, so that the scene also has an image of which only a share is drawn.
    bar->fillAmount = 0.6f;
    auto* dot = MakeUi<Shape>("dot", panel->transform(), {250, -120}, {90, 90});
    dot->kind = Shape::Kind::Circle;
    dot->color = Color::Hex(0xe8443a);
    dot->outlineWidth = 5;
    dot->shadow = 6;
    auto* button = MakeUi<Image>("button", ui->transform(), {0, -500}, {420, 150});
    button->sprite = "button_green";
    button->type = Image::Type::Sliced;
    auto* label = MakeUi<Text>("label", button->transform(), {0, 6}, {400, 120});
    label->text = "Chơi tiếp";
    label->fontSize = 60;
    label->bold = true;
    label->outlineWidth = 3;
    label->outlineColor = Color::Hex(0x1e5a1e);
    auto* rotated = MakeUi<Image>("gem", ui->transform(), {-300, -200}, {100, 100});
    rotated->sprite = "star";
    // One turned quad, so that comparisons of whole frames also cover drawing that is not aligned
    // to the pixel grid.
    rotated->transform()->localRotationZ = 30;
  }

  // Each call makes a new renderer, so nothing kept from an earlier frame can influence the
  // result. ASSERT macros need a void function, so a failed creation is recorded with EXPECT and
  // an empty image is returned, which the caller has to check for.
  static RgbaImage RenderOnce(int w, int h) {
    auto r = Renderer::CreateSoftware(w, h);
    EXPECT_TRUE(r);
    if (!r) return {};
    r->Render();
    return r->ReadPixels();
  }
};

// Keeps the list's order and any repeats, so a component drawn twice or out of turn shows up in
// the comparison.
std::vector<std::string> Names(const DrawList& list) {
  std::vector<std::string> out;
  for (const DrawItem& i : list.items()) out.push_back(i.component->gameObject()->name);
  return out;
}

// The canvases are created in an order that differs from their sorting order, so creation order
// alone cannot give the expected list. Canvas "bottom" has order -1, yet its "c" comes after
// "sprite5", because a screen canvas is drawn after the whole world group whatever the numbers
// say.
TEST_F(RenderingTest, DrawOrderIsCanvasOrderThenHierarchy) {
  Canvas* top = MakeCanvas("top", 10);
  Canvas* bottom = MakeCanvas("bottom", -1);
  auto* a = MakeUi<Image>("a", top->transform(), {}, {10, 10});
  MakeUi<Image>("a1", a->transform(), {}, {10, 10});
  MakeUi<Image>("b", top->transform(), {}, {10, 10});
  MakeUi<Image>("c", bottom->transform(), {}, {10, 10});
  GameObject* s1 = GameObject::Create("sprite5");
  s1->AddComponent<SpriteRenderer>()->sortingOrder = 5;
  GameObject* s2 = GameObject::Create("sprite0");
  s2->AddComponent<SpriteRenderer>()->sortingOrder = 0;
  // Order 3 puts this canvas between the sprites of order 0 and 5, which shows that sprites and
  // world canvases are sorted together and not one kind after the other.
  Canvas* world = MakeCanvas("world", 3);
  world->SetRenderMode(Canvas::RenderMode::WorldSpace);
  MakeUi<Text>("label", world->transform(), {}, {10, 10});
  Canvas* behind = MakeCanvas("behind", -5);
  behind->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
  MakeUi<Image>("backdrop", behind->transform(), {}, {10, 10});
  DrawList list;
  list.Build();
  // World first (sprites, world and camera canvases by order), then screen canvases by order.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"backdrop", "sprite0", "label", "sprite5", "c", "a", "a1", "b"}));

  a->transform()->SetAsLastSibling();  // now after b
  // The same list object is built again, so Build has to replace the earlier items; leftovers
  // would appear as extra names. Moving "a" takes its child "a1" along, right behind its parent.
  list.Build();
  EXPECT_EQ(Names(list), (std::vector<std::string>{"backdrop", "sprite0", "label", "sprite5", "c", "b", "a", "a1"}));

  a->gameObject()->SetActive(false);
  // Disabling the canvas component is enough to drop the tree under it, so "b" goes although its
  // own object is still active. Raising "bottom" to 20 leaves "c" behind the world items, where it
  // already was.
  top->SetEnabled(false);
  bottom->sortingOrder = 20;
  list.Build();
  EXPECT_EQ(Names(list), (std::vector<std::string>{"backdrop", "sprite0", "label", "sprite5", "c"}));
}

TEST_F(RenderingTest, FrameIsDrawnAndRepeatsExactly) {
  BuildScene();
  RgbaImage first = RenderOnce(270, 480);
  ASSERT_FALSE(first.empty());
  std::set<uint32_t> colours;
  // Every third pixel in both directions is enough: 90 by 160 samples of a 270 by 480 frame.
  for (int y = 0; y < first.height(); y += 3)
    for (int x = 0; x < first.width(); x += 3) {
      const uint8_t* p = first.At(x, y);
      // Red, green and blue are packed into one number so that the set counts distinct colours;
      // alpha is left out.
      colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
    }
  EXPECT_GT(colours.size(), 200u) << "the frame looks blank";
  RgbaImage second = RenderOnce(270, 480);
  ASSERT_EQ(second.width(), first.width());
  // Compares all four bytes of each pixel. Both frames come from separate renderers, so equality
  // means that the picture depends on the scene alone.
  EXPECT_TRUE(std::equal(first.data(), first.data() + size_t(first.width()) * first.height() * 4, second.data()));
}

// A window frame that redraws only what changed must show what a full redraw shows, and an
// unchanged frame is not drawn at all.
// Both with the pictures scaled by the renderer and with copies at their size on screen (as a
// window draws them, once a picture has kept its size for a frame).
TEST_F(RenderingTest, RedrawOfTheChangedPartsEqualsAFullRedraw) {
  for (bool screenSized : {false, true}) {
    SCOPED_TRACE(screenSized ? "screen-sized pictures" : "scaled pictures");
    BuildScene();
    Canvas* c = MakeCanvas("Top", 5);
    auto* label = MakeUi<Text>("label", c->transform(), {-200, 500}, {500, 120});
    label->text = "12";
    auto* badge = MakeUi<Image>("badge", c->transform(), {300, -600}, {200, 200});
    badge->sprite = "coin";
    auto* tower = MakeUi<Image>("tower", c->transform(), {0, -100}, {420, 300});
    tower->sprite = "floor_stone";
    GameObject* mover = GameObject::Create("mover");
    mover->transform()->localPosition = Vector3(-2, -3, 0);
    mover->AddComponent<SpriteRenderer>()->sprite = "coin";
    GameObject* flipped = GameObject::Create("flipped");
    flipped->transform()->localPosition = Vector3(1, -1, 0);
    flipped->AddComponent<SpriteRenderer>()->sprite = "e_1";
    flipped->GetComponent<SpriteRenderer>()->flipX = true;

    auto live = Renderer::CreateSoftware(270, 480);
    ASSERT_TRUE(live);
    // Has to be set before the first frame, and to the same value on the full renderer below;
    // otherwise the two would scale the pictures in different ways and differ without any error in
    // the partial redraw.
    live->screenSized = screenSized;
    EXPECT_TRUE(live->Render(true));
    // Pictures that kept their size are drawn again at it, a few per frame.
    int upgrades = 0;
    while (live->Render(true) && upgrades < 50) ++upgrades;
    // Render(true) tells whether it drew anything. With scaled pictures the loop ends at its first
    // call and the count stays 0; with screen-sized ones at least one more frame is drawn to swap
    // in the resized copies. The cap of 50 keeps the loop finite if the frames never settle.
    EXPECT_EQ(upgrades > 0, screenSized);
    EXPECT_FALSE(live->Render(true)) << "nothing changed";
    struct Change {
      const char* what;
      std::function<void()> apply;
      bool partial;  // only the changed parts are drawn (a changed item list redraws everything)
    };
    // The changes are applied in turn to the same scene and the same live renderer, so each one
    // starts from the result of those before it. Their order matters: the badge is moved and
    // tinted before it is hidden.
    const Change changes[] = {
        {"sprite moved", [&] { mover->transform()->localPosition = Vector3(1.5f, 2, 0); }, true},
        {"sprite moved over the tower", [&] { mover->transform()->localPosition = Vector3(0.2f, -0.4f, 0); }, true},
        {"flipped sprite moved", [&] { flipped->transform()->localPosition = Vector3(-1.3f, -0.2f, 0); }, true},
        {"text changed", [&] { label->text = "1234"; }, true},
        {"image tinted and moved", [&] {
           badge->color = Color::Hex(0x40a0ff, 0.5f);
           badge->GetComponent<RectTransform>()->anchoredPosition = {-300, -200};
         }, false},
        {"item hidden", [&] { badge->gameObject()->SetActive(false); }, false},
    };
    for (const Change& ch : changes) {
      ch.apply();
      EXPECT_TRUE(live->Render(true)) << ch.what;
      // The counter rises only after a frame that drew something, so the loop stops at the first
      // idle frame or after ten.
      for (int i = 0; i < 10 && live->Render(true);) ++i;  // a moved picture's new size is taken up
      RgbaImage got = live->ReadPixels();
      // A new renderer has no earlier picture to build on, so its result is the reference. A stale
      // region left by the live renderer would show up as a difference.
      auto full = Renderer::CreateSoftware(270, 480);
      full->screenSized = screenSized;
      for (int i = 0; i < 10; ++i) full->Render();  // the sizes are held now, as in the live one
      RgbaImage want = full->ReadPixels();
      ASSERT_EQ(got.width(), want.width());
      // Keeps the largest difference of any single colour or alpha byte. It must be 0: a partial
      // redraw is held to the same bytes, not to a similar look.
      int worst = 0;
      for (size_t i = 0; i < size_t(want.width()) * want.height() * 4; ++i)
        worst = std::max(worst, std::abs(int(got.data()[i]) - int(want.data()[i])));
      EXPECT_EQ(worst, 0) << ch.what;
      // The flag decides only whether the draw counts are compared; the pixels have been checked
      // for every change by now.
      if (ch.partial) {
        EXPECT_LT(live->lastDrawCount(), full->lastDrawCount()) << ch.what;
      }
    }
  }
}

TEST_F(RenderingTest, LetterboxBarsOutsideTheReferencePicture) {
  BuildScene();
  auto r = Renderer::CreateSoftware(400, 400);
  ASSERT_TRUE(r);
  r->Render();
  RgbaImage img = r->ReadPixels();
  ScreenFit f = r->fit();
  // The height limits the scale: 400 / 1920 makes the 1080 wide picture 225 pixels wide, which
  // leaves 175 for the two bars, or 87.5 each. Column 5 is therefore well inside the left bar and
  // column 200 inside the picture.
  EXPECT_NEAR(f.offsetX, (400 - 1080 * 400.0f / 1920) / 2, 1e-3f);
  const uint8_t* bar = img.At(5, 200);
  EXPECT_EQ(bar[0], r->letterbox.R8());
  EXPECT_EQ(bar[1], r->letterbox.G8());
  const uint8_t* inside = img.At(200, 100);
  // The three channels are joined into one number, so the check fails only when all of them match
  // the bar colour. A scene pixel may share one or two channels with it.
  EXPECT_NE(inside[0] | inside[1] << 8 | inside[2] << 16, r->letterbox.R8() | r->letterbox.G8() << 8 | r->letterbox.B8() << 16);
}

TEST_F(RenderingTest, ScreenshotIsAPngOfTheOutput) {
  BuildScene();
  auto r = Renderer::CreateSoftware(135, 240);
  ASSERT_TRUE(r);
  r->Render();
  // The process id in the name keeps test processes that run at the same time from overwriting
  // each other's file.
  auto path = std::filesystem::temp_directory_path() / ("render_test_" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(r->SaveScreenshot(path.string()));
  // Loading the file through SDL_image checks that it is a readable picture, not merely that
  // something was written. The surface belongs to the caller and is freed below.
  SDL_Surface* back = IMG_Load(path.string().c_str());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->w, 135);
  EXPECT_EQ(back->h, 240);
  SDL_FreeSurface(back);
  std::filesystem::remove(path);
  // A path that cannot be written has to be reported by the return value, not by an exception.
  EXPECT_FALSE(r->SaveScreenshot("/nonexistent-dir/x.png"));
}

TEST_F(RenderingTest, AlphaOfCanvasGroupsFadesTheirTree) {
  Canvas* c = MakeCanvas("UI");
  auto* box = MakeUi<Image>("box", c->transform(), {}, {1080, 1920});
  box->color = Color::Hex(0xff0000);
  auto r = Renderer::CreateSoftware(108, 192);
  // With black behind a full-size red box, the red channel is simply 255 times the group's alpha:
  // 255 at full alpha, about 127.5 at 0.5 and 0 at 0. The tolerance of 2 allows for rounding in
  // the blend.
  r->background = Color::Hex(0x000000);
  r->Render();
  EXPECT_EQ(r->ReadPixels().At(50, 50)[0], 255);
  // The group is added after a frame has been drawn and changed between frames, so the renderer
  // has to read its alpha anew for each one.
  auto* group = box->gameObject()->AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  r->Render();
  EXPECT_NEAR(r->ReadPixels().At(50, 50)[0], 128, 2);
  group->alpha = 0;
  r->Render();
  EXPECT_EQ(r->ReadPixels().At(50, 50)[0], 0);
}

TEST_F(RenderingTest, GraphicsAnswerTheUiRaycast) {
  Canvas* c = MakeCanvas("UI");
  // The canvas centre is (540, 960), so the button spans x 340 to 740 and y 385 to 535. The point
  // (540, 460) is its centre, while (540, 300) lies 85 below its lower edge.
  auto* button = MakeUi<Image>("button", c->transform(), {0, -500}, {400, 150});
  auto* caption = MakeUi<Text>("caption", c->transform(), {0, 500}, {400, 150});
  caption->text = "x";
  EXPECT_TRUE(UiRaycast::IsPointerOverUI({540, 460}, ~0));
  EXPECT_FALSE(UiRaycast::IsPointerOverUI({540, 300}, ~0));
  EXPECT_FALSE(UiRaycast::IsPointerOverUI({540, 1460}, ~0)) << "texts let the pointer through";
  button->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  EXPECT_FALSE(UiRaycast::IsPointerOverUI({540, 460}, ~0));
  button->GetComponent<CanvasGroup>()->blocksRaycasts = true;
  button->gameObject()->layer = 3;
  // The second argument is a bit mask of layers. With the button on layer 3, a mask holding only
  // bit 5 misses it and one holding bit 3 finds it; ~0 accepts every layer.
  EXPECT_FALSE(UiRaycast::IsPointerOverUI({540, 460}, 1 << 5));
  EXPECT_TRUE(UiRaycast::IsPointerOverUI({540, 460}, 1 << 3));
  button->SetEnabled(false);
  EXPECT_FALSE(UiRaycast::IsPointerOverUI({540, 460}, ~0));
}

// A list clipped by its viewport, inside a panel that clips too: every kind of drawing (plain
// quads, rotated quads, sprites, texts) stays inside the overlap of the masks, and so do the hits.
TEST_F(RenderingTest, NestedMasksClipDrawingAndHitsToTheirOverlap) {
  Canvas* c = MakeCanvas("UI");
  auto* outer = MakeUi<RectTransform>("outer", c->transform(), {0, 0}, {600, 600});  // x 240..840, y 660..1260
  outer->gameObject()->AddComponent<RectMask>();
  // Larger than the outer mask on every side, so green fills that mask completely and any other
  // colour there comes from the children of the inner one.
  auto* under = MakeUi<Image>("under", outer->transform(), {0, 0}, {1080, 1920});
  under->color = Color::Hex(0x00ff00);
  auto* inner = MakeUi<RectTransform>("inner", outer->transform(), {300, 0}, {400, 400});  // x 640..1040, y 760..1160
  inner->gameObject()->AddComponent<RectMask>();
  // The overlap of both masks is x 640 to 840 and y 760 to 1160. This quad is centred on the inner
  // mask at (840, 960) and reaches at least 1000 in each direction at any angle, so it covers both
  // masks entirely and only clipping can hold it back.
  auto* spin = MakeUi<Image>("spin", inner->transform(), {0, 0}, {2000, 2000});
  spin->color = Color::Hex(0xff0000);
  spin->transform()->localRotationZ = 30;
  auto* coin = MakeUi<Image>("coin", inner->transform(), {-200, 250}, {300, 300});  // pokes out above
  coin->sprite = "coin";
  auto* label = MakeUi<Text>("label", inner->transform(), {0, -260}, {1000, 200});  // pokes out below
  label->text = "WWWWWWWWWWWWWWWW";
  label->fontSize = 150;
  label->color = Color::Hex(0xffffff);

  // One output pixel stands for 10 by 10 reference units. The mask edges are multiples of 10 and
  // so fall between pixels, which is why the colours can be compared exactly, with no blended edge
  // pixels.
  auto r = Renderer::CreateSoftware(108, 192);
  ASSERT_TRUE(r);
  r->background = Color::Hex(0x000000);
  // Pixels (by their centre in reference pixels, y up) outside the outer mask that are not the
  // background, and pixels of the outer mask outside the overlap that are not the green under it.
  auto strays = [&](int& outside, int& outerOnly) {
    r->Render();
    RgbaImage img = r->ReadPixels();
    outside = outerOnly = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        // Image rows run downwards while reference y runs upwards, hence the subtraction from
        // 1920. Pixel (75, 96) has its centre at (755, 955), which is inside both masks and clear
        // of the coin and the text.
        const float rx = float(x) * 10 + 5, ry = 1920 - (float(y) * 10 + 5);
        const uint8_t* p = img.At(x, y);
        const bool inOuter = rx > 240 && rx < 840 && ry > 660 && ry < 1260;
        const bool inBoth = inOuter && rx > 640 && ry > 760 && ry < 1160;
        if (!inOuter) outside += p[0] != 0 || p[1] != 0 || p[2] != 0;
        else if (!inBoth) outerOnly += p[0] != 0 || p[1] != 255 || p[2] != 0;
      }
    EXPECT_EQ(img.At(75, 96)[0], 255) << "the red quad shows inside both masks";
  };
  int outside = 0, outerOnly = 0;
  strays(outside, outerOnly);
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(outerOnly, 0);

  // Hits are listed from the top down, so the red quad comes before the green one that also lies
  // under this point.
  EXPECT_EQ(UiRaycast::RaycastAll({750, 960}).front(), spin);
  EXPECT_TRUE(UiRaycast::RaycastAll({950, 960}).empty()) << "a masked-off part takes no press";
  // The red quad reaches this point by its size, but the inner mask starts at x = 640, so the
  // press goes to the image below it.
  EXPECT_EQ(UiRaycast::RaycastAll({300, 960}).front(), under);

  // Without the inner mask its children spill over the rest of the outer one, and no further.
  inner->GetComponent<RectMask>()->SetEnabled(false);
  strays(outside, outerOnly);
  EXPECT_EQ(outside, 0);
  // The outer mask covers 3600 pixels and the overlap 800. The freed red quad can reach all of the
  // other 2800, so 100 is a low bar.
  EXPECT_GT(outerOnly, 100);
}

TEST(FontLibraryTest, VietnameseTextRendersWithItsGlyphs) {
  FontLibrary& fonts = FontLibrary::Get();
  ASSERT_TRUE(fonts.available()) << "DejaVu Sans is missing";
  for (char32_t cp : {U'ạ', U'ư', U'ế', U'đ', U'Ờ', U'ỹ'}) {
    EXPECT_TRUE(fonts.HasGlyph(cp, false)) << int(cp);
    EXPECT_TRUE(fonts.HasGlyph(cp, true)) << int(cp);
  }
  // The text mixes letters with stacked marks, and is drawn bold with an outline of 2. The
  // returned surface belongs to the caller, who has to free it.
  SDL_Surface* s = fonts.Render("Xin chào! Đây là Tiếng Việt: ưởng, nghĩa, bữa", 32, true, Color::Hex(0xffffff), 2,
                                Color::Hex(0x000000), 0, TextAnchor::MiddleCenter);
  ASSERT_NE(s, nullptr);
  EXPECT_GT(s->w, 300);
  int visible = 0;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    // Rows are pitch bytes apart, which may be more than four times the width, so the step is made
    // in bytes before the cast to whole pixels.
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    // Reads alpha from the top byte of a 32-bit pixel and counts only those more than half opaque,
    // so faint edges do not add up to a pass.
    for (int x = 0; x < s->w; ++x) visible += (row[x] >> 24) > 128 ? 1 : 0;
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  EXPECT_GT(visible, 1000);
  // An empty text gives no surface at all, so callers must expect null and have nothing to free.
  EXPECT_EQ(fonts.Render("", 32, false, Color(), 0, Color(), 0, TextAnchor::MiddleCenter), nullptr);
  int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  ASSERT_TRUE(fonts.Measure("Chiến thắng", 20, false, w1, h1));
  ASSERT_TRUE(fonts.Measure("Chiến thắng", 40, false, w2, h2));
  // Doubling the size should about double the width. Asking only for more than one and a half
  // times leaves room for hinting and rounding.
  EXPECT_GT(w2, w1 * 3 / 2);
}

// Measures are remembered: a repeat, and the same text at another size or weight, must not
// answer from the wrong entry.
TEST(FontLibraryTest, RememberedMeasuresKeepTextSizeAndWeightApart) {
  FontLibrary& fonts = FontLibrary::Get();
  ASSERT_TRUE(fonts.available()) << "DejaVu Sans is missing";
  struct Probe {
    const char* text;
    int px;
    bool bold;
  };
  // Each later probe differs from the first in one property only: weight, size or text. An entry
  // looked up without that property would return the first probe's measure.
  const Probe probes[] = {{"Level 12", 24, false}, {"Level 12", 24, true}, {"Level 12", 48, false}, {"Level 1", 24, false}};
  int first[4][2];
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 4; ++i) {
      int w = 0, h = 0;
      ASSERT_TRUE(fonts.Measure(probes[i].text, probes[i].px, probes[i].bold, w, h));
      // The first pass records the answers and compares them with themselves; the real check is
      // the second pass, when each text has been measured before and others have been measured
      // since.
      if (pass == 0) first[i][0] = w, first[i][1] = h;
      EXPECT_EQ(w, first[i][0]) << probes[i].text << " " << probes[i].px << (probes[i].bold ? " bold" : "");
      EXPECT_EQ(h, first[i][1]);
    }
  }
  EXPECT_GT(first[1][0], first[0][0]) << "bold is wider";
  EXPECT_GT(first[2][0], first[0][0] * 3 / 2);
  EXPECT_LT(first[3][0], first[0][0]);
}

TEST(SpriteLibraryTest, EveryKeyPaintsAVisiblePicture) {
  SpriteLibrary& lib = SpriteLibrary::Get();
  // Works on a copy of the key list, so every registered picture is checked, not only the names
  // listed below.
  std::vector<std::string> keys = lib.Keys();
  for (const char* k : {"hero_0", "hero_13", "skin_knight", "e_0", "e_7", "m_0", "ob_0", "ob_6", "tg_0", "tg_3", "bird",
                        "cage", "coin", "bg_0", "bg_2", "cloud_0", "floor_stone", "floor_brick", "roof_red", "panel",
                        "button_green", "Mission_0", "Mission_6", "reward_coin", "reward_skin", "reward_heart"})
    EXPECT_TRUE(lib.Has(k)) << k;
  EXPECT_TRUE(lib.Has("Mission_3.png"));
  EXPECT_FALSE(lib.Has("no_such_picture"));
  // An unknown key gives null and not a substitute picture, so callers have to check.
  EXPECT_EQ(lib.Image("no_such_picture"), nullptr);
  for (const std::string& k : keys) {
    SCOPED_TRACE(k);
    const RgbaImage* img = lib.Image(k);
    ASSERT_NE(img, nullptr);
    Vector2 size = lib.Size(k);
    // The width is the size in units times the picture's own scale, rounded up so that a partial
    // last pixel is kept: 33 units at 1.5 pixels each make 49.5, hence 50.
    EXPECT_EQ(img->width(), int(std::ceil(size.x * lib.PixelsPerUnit(k))));
    // At least a tenth of the picture is drawn (a cage is mostly holes, a glow is soft).
    EXPECT_GT(img->CountVisible(), img->width() * img->height() / 10);
  }
}

// A painter skips pixels that a true distance proves outside, and fills without sampling those it
// proves inside: every shape must come out exactly as when each pixel is sampled.
TEST(RasterTest, SkippingByDistanceGivesTheSamePixelsAsSamplingEach) {
  const auto sampled = [](const Sdf& s) {  // the same shape, not marked as a true distance
    // Wraps the shape in a plain function with the same bounds, which hides from the painter that
    // its values are true distances. The lambda holds its own copy of the shape, because the
    // argument may be a temporary.
    return Sdf(s.minX, s.minY, s.maxX, s.maxY, [s](float x, float y) { return s(x, y); });
  };
  struct Case {
    const char* what;
    // Each case passes its shapes through the given function before painting, so one description
    // serves both runs: unchanged for the fast one and wrapped for the slow one.
    std::function<void(Raster&, const std::function<Sdf(const Sdf&)>&)> paint;
  };
  const Case cases[] = {
      {"circle, radial paint",
       [](Raster& r, auto& as) { r.Fill(as(Sdf::Circle({50, 40}, 33)), Paint::Radial({45, 35}, 40, Color::white(), Color::Hex(0x204080))); }},
      {"star, vertical gradient",
       [](Raster& r, auto& as) { r.Fill(as(Sdf::Star({60, 50}, 45, 20, 5)), Paint::Vertical(5, Color::Hex(0xffe040), 95, Color::Hex(0xc06010))); }},
      {"rounded box minus a circle, grown",
       [](Raster& r, auto& as) { r.Fill(as(Sdf::RoundRect(10, 10, 90, 60, 14).Minus(Sdf::Circle({70, 30}, 20)).Grown(3)), Color::Hex(0x30a050, 0.8f)); }},
      {"turned capsule and a ring, on top of a fill",
       [](Raster& r, auto& as) {
         // The ground is painted first, so that the shape drawn on top has opaque pixels to blend
         // with.
         r.FillAll(Paint::Linear({0, 0}, Color::Hex(0x101010), {120, 100}, Color::Hex(0xf0f0f0)));
         r.FillOnTop(as(Sdf::Capsule({20, 20}, {90, 70}, 9).Rotated({55, 45}, 30).Union(Sdf::Ring({55, 45}, 30, 6))), Color::Hex(0xff0000));
       }},
      {"blurred shadow under an outlined circle",
       [](Raster& r, auto& as) {
         r.Shadow(as(Sdf::Circle({60, 50}, 30)), Color(0, 0, 0, 0.4f), {4, 6}, 12);
         r.FillOutlined(as(Sdf::Circle({60, 50}, 30)), Color::Hex(0x4080ff), Color::black(), 4);
       }},
  };
  // Other scales move the pixel centres to other points of the shapes, so the border between
  // skipped, sampled and filled pixels is tried in several positions.
  for (float scale : {0.5f, 1.0f, 1.5f}) {
    for (const Case& c : cases) {
      Raster fast(120, 100, scale), slow(120, 100, scale);
      c.paint(fast, [](const Sdf& s) { return s; });
      c.paint(slow, sampled);
      const RgbaImage a = fast.ToImage(), b = slow.ToImage();
      ASSERT_EQ(a.width(), b.width());
      EXPECT_TRUE(std::equal(a.data(), a.data() + size_t(a.width()) * a.height() * 4, b.data())) << c.what << " at " << scale;
    }
  }
}

// Pictures drawn at their size on screen are resampled by area (smaller) or between pixel
// centres (larger), weighted by alpha, and mirrored when asked.
TEST(RasterTest, ResizedAveragesByAreaAndAlphaAndMirrors) {
  // Only the left half is written; the right half relies on a new image starting out fully
  // transparent.
  RgbaImage img(4, 2);  // left half opaque red, right half clear
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) std::copy_n(std::array<uint8_t, 4>{255, 0, 0, 255}.data(), 4, img.At(x, y));
  struct Case {
    int w, h;
    bool flipX;
    int x, y;
    std::array<uint8_t, 4> want;
  };
  // In the 1 by 1 case four of eight pixels are opaque, so alpha is 255 * 4 / 8 = 127.5, rounded
  // to 128, while red stays 255 because clear pixels carry no weight. At width 8 the outermost
  // pixel centres lie beyond the outermost source centres, so they take the edge colour unmixed.
  const Case cases[] = {
      {2, 1, false, 0, 0, {255, 0, 0, 255}},  // a half of each: the red side stays red
      {2, 1, false, 1, 0, {0, 0, 0, 0}},
      {2, 1, true, 0, 0, {0, 0, 0, 0}},       // mirrored
      {1, 1, false, 0, 0, {255, 0, 0, 128}},  // clear pixels thin it out, they do not darken it
      {8, 2, false, 0, 1, {255, 0, 0, 255}},  // larger
      {8, 2, false, 7, 0, {0, 0, 0, 0}},
      {4, 2, false, 1, 1, {255, 0, 0, 255}},  // same size: a copy
  };
  for (const Case& c : cases) {
    const RgbaImage out = img.Resized(c.w, c.h, c.flipX);
    ASSERT_EQ(out.width(), c.w);
    ASSERT_EQ(out.height(), c.h);
    const uint8_t* p = out.At(c.x, c.y);
    EXPECT_EQ((std::array<uint8_t, 4>{p[0], p[1], p[2], p[3]}), c.want) << c.w << "x" << c.h << " at " << c.x;
  }
}

// A window starts before every picture is painted: a picture asked for (or replaced) while the
// workers paint must come back whole, never half painted or painted over.
TEST(SpriteLibraryTest, PicturesAskedForWhileWorkersPaintAreWhole) {
  SpriteLibrary& lib = SpriteLibrary::Get();
  std::vector<std::string> keys;
  for (int i = 0; i < 24; ++i) {
    keys.push_back("test_slow_" + std::to_string(i));
    lib.Register(keys.back(), {40, 30}, [](Raster& r) {
      // The pause makes painting slow enough that the requests below are likely to meet workers
      // still busy: 24 pictures need at least 72 ms of painting time between them.
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
      r.FillAll(Color::Hex(0x336699));
    });
  }
  RgbaImage replacement(8, 8);
  // Sets the alpha byte of all 64 pixels, so the replacement counts as fully visible.
  for (int i = 0; i < 64; ++i) replacement.data()[i * 4 + 3] = 255;
  lib.GenerateInBackground();
  // Has to come after the workers have been started, since the point is to replace a picture that
  // one of them may be painting or about to paint.
  lib.RegisterImage(keys[23], replacement);
  for (size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(keys[i]);
    const RgbaImage* img = lib.Image(keys[i]);
    ASSERT_NE(img, nullptr);
    const int w = i == 23 ? 8 : 40, h = i == 23 ? 8 : 30;
    ASSERT_EQ(img->width(), w);
    // Both kinds of picture are opaque throughout, so a half painted one would have fewer visible
    // pixels than its area.
    EXPECT_EQ(img->CountVisible(), w * h);
    if (i != 23) {
      EXPECT_EQ(img->At(w / 2, h / 2)[2], 0x99);
    }
  }
  lib.GenerateAll();  // joins the workers
  // Checked again once no worker is left, because a late one could have written its 40 wide
  // picture after the first look.
  EXPECT_EQ(lib.Image(keys[23])->width(), 8) << "a worker painted over the replacement";
}

TEST(SpriteLibraryTest, SkinsAndEnemiesLookDifferent) {
  SpriteLibrary& lib = SpriteLibrary::Get();
  // Pictures of different sizes count as different. Otherwise more bytes must differ than a
  // twentieth of the pixel count: for 100 by 100 pixels, more than 500 of the 40000 bytes. A few
  // changed pixels are not enough.
  auto differs = [&](const std::string& a, const std::string& b) {
    const RgbaImage* x = lib.Image(a);
    const RgbaImage* y = lib.Image(b);
    if (x->width() != y->width() || x->height() != y->height()) return true;
    size_t diff = 0;
    for (size_t i = 0; i < size_t(x->width()) * x->height() * 4; ++i) diff += x->data()[i] != y->data()[i] ? 1 : 0;
    return diff > size_t(x->width()) * x->height() / 20;
  };
  // Starting j at i + 1 takes each pair once and never compares a picture with itself: 91 pairs of
  // skins, then 28 of enemies.
  for (int i = 0; i < 14; ++i)
    for (int j = i + 1; j < 14; ++j) EXPECT_TRUE(differs("hero_" + std::to_string(i), "hero_" + std::to_string(j))) << i << " " << j;
  for (int i = 0; i < 8; ++i)
    for (int j = i + 1; j < 8; ++j) EXPECT_TRUE(differs("e_" + std::to_string(i), "e_" + std::to_string(j))) << i << " " << j;
}

}  // namespace
}  // namespace plat
