/*
 * Drives the UI widgets as a player would: pointer events are injected, the headless runner
 * advances frames, and the tests read the widgets' values and the calls their listeners got.
 * WidgetTest resets the engine and makes one canvas; ScrollGridTest puts a scrolling grid of
 * buttons on top of that. Checks on a press or a drag come after a frame has run, while setters
 * such as SetValue show their result at once. Positions are given from the canvas centre and
 * turned into screen pixels by At.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/host/PlatformHost.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/input/UiRaycast.h"
#include "platform/render/Canvas.h"
#include "platform/render/CanvasGroup.h"
#include "platform/render/DrawList.h"
#include "platform/render/Image.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Text.h"
#include "platform/system/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace plat {
namespace {

class WidgetTest : public ::testing::Test {
 protected:
  plat::PlatformHost host;
  void SetUp() override {
    Log::SetConsole(false);
    // Reset here as well as in TearDown, so a test starts from the same engine state whatever ran
    // before it.
    host.ResetAll();
    // At has the centre (540, 960) written into it, so the screen must have this size or presses
    // land off target.
    Screen::SetResolution(Screen::kReferenceWidth, Screen::kReferenceHeight);
    GameObject* c = GameObject::Create("Canvas");
    c->AddComponent<Canvas>();
    canvas = c->transform();
  }
  void TearDown() override {
    host.ResetAll();
  }

  // With the default anchors pos is measured from the parent's centre, so for a widget directly on
  // the canvas the same pair can be handed to At to press its middle. The Image is added before T;
  // the tests later read the tint and the sprite from it.
  template <class T>
  T* Make(const char* name, Transform* parent, Vector2 pos, Vector2 size) {
    GameObject* g = GameObject::Create(name, parent);
    auto* rt = g->AddComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    g->AddComponent<Image>();
    return g->AddComponent<T>();
  }
  // Centre of the canvas is (540, 960) in screen pixels.
  static Vector2 At(Vector2 canvasPos) { return {540 + canvasPos.x, 960 + canvasPos.y}; }

  void Frames(int n) { runner.RunFrames(n); }
  // Press and release fall into separate frames, so a click costs two frames and a widget gets to
  // see the held state in between.
  void Click(Vector2 p) {
    Input::InjectPointerDown(p.x, p.y);
    Frames(1);
    Input::InjectPointerUp(p.x, p.y);
    Frames(1);
  }
  // Moves in equal parts, one per frame, so the drag takes steps + 2 frames and the last move
  // lands exactly on the end point. For example, 150 pixels in 5 steps give 30 per frame. With
  // steps below 1 the loop is skipped and the pointer jumps to the end at release.
  void Drag(Vector2 from, Vector2 to, int steps) {
    Input::InjectPointerDown(from.x, from.y);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      Vector2 p = Vector2::LerpUnclamped(from, to, float(i) / float(steps));
      Input::InjectPointerMove(p.x, p.y);
      Frames(1);
    }
    Input::InjectPointerUp(to.x, to.y);
    Frames(1);
  }

  Transform* canvas = nullptr;
  HeadlessRunner runner;
};

TEST_F(WidgetTest, ButtonClicksOnReleaseOverItAndShrinksWhileHeld) {
  auto* b = Make<Button>("b", canvas, {0, -300}, {300, 120});
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  Click(At({0, -300}));
  EXPECT_EQ(clicks, 1);

  // Off centre but still inside: the button reaches 150 to either side, and the press is at 100.
  // The press is injected by hand because Click would release it before the held state could be
  // read.
  Input::InjectPointerDown(At({100, -300}).x, At({100, -300}).y);
  Frames(1);
  EXPECT_TRUE(b->isPressed());
  EXPECT_NEAR(b->transform()->localScale.x, 0.92f, 1e-5f);
  Input::InjectPointerMove(At({0, 300}).x, At({0, 300}).y);  // slides off
  Input::InjectPointerUp(At({0, 300}).x, At({0, 300}).y);
  Frames(1);
  EXPECT_EQ(clicks, 1) << "released outside: no click";
  EXPECT_FLOAT_EQ(b->transform()->localScale.x, 1);

  // The button covers y from -360 to -240, so the canvas centre is well outside it.
  Click(At({0, 0}));  // missed
  EXPECT_EQ(clicks, 1);

  // Down and up inside one frame still clicks.
  Input::InjectPointerDown(At({0, -300}).x, At({0, -300}).y);
  Input::InjectPointerUp(At({0, -300}).x, At({0, -300}).y);
  Frames(1);
  EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetTest, ButtonThatIsOffOrCoveredDoesNotClick) {
  auto* b = Make<Button>("b", canvas, {0, 0}, {300, 120});
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  b->interactable = false;
  Click(At({0, 0}));
  EXPECT_EQ(clicks, 0);
  // The tint is read after a frame has passed since the flag changed; the same holds when the
  // button is turned on again below.
  Frames(1);
  EXPECT_LT(b->GetComponent<Image>()->color.r, 1.0f) << "dimmed while off";
  b->interactable = true;
  Frames(1);
  EXPECT_FLOAT_EQ(b->GetComponent<Image>()->color.r, 1.0f);
  // The button's own flag is on here, so the group alone has to block the click.
  b->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
  Click(At({0, 0}));
  EXPECT_EQ(clicks, 0);
  // Turned on again so that the cover is the one thing left that can stop the next click.
  b->GetComponent<CanvasGroup>()->interactable = true;
  // A panel drawn above catches the press.
  Make<Image>("cover", canvas, {0, 0}, {600, 600});
  Click(At({0, 0}));
  EXPECT_EQ(clicks, 0);
  // With ~0 the mask has its bits all set, so no layer is left out of the query.
  EXPECT_TRUE(UiRaycast::IsPointerOverUI(At({0, 0}), ~0));
}

TEST_F(WidgetTest, ThrowingListenerIsReportedAndOthersStillRun) {
  std::string reported;
  Engine::Get().SetErrorHandler([&](std::string_view m) { reported = std::string(m); });
  auto* b = Make<Button>("b", canvas, {0, 0}, {300, 120});
  int after = 0;
  // Added first on purpose: the counter behind it goes up only if the exception does not end the
  // round of listeners.
  b->onClick.AddListener([] { throw std::runtime_error("boom"); });
  b->onClick.AddListener([&] { ++after; });
  Click(At({0, 0}));
  EXPECT_EQ(after, 1);
  EXPECT_NE(reported.find("boom"), std::string::npos);
  // The handler holds a reference to the local string, so it must be taken out before the test
  // returns.
  Engine::Get().SetErrorHandler(nullptr);
}

TEST_F(WidgetTest, ToggleFlipsAndShowsItsFaces) {
  auto* t = Make<Toggle>("t", canvas, {0, 0}, {160, 80});
  GameObject* on = GameObject::Create("on", t->transform());
  GameObject* off = GameObject::Create("off", t->transform());
  t->onFace = on;
  t->offFace = off;
  t->image = t->GetComponent<Image>();
  // Comes after the faces are assigned, because this call is what switches them: no frame runs
  // before the two checks below. It also precedes the listener and would not notify it anyway, so
  // the recorded values start with the first click.
  t->SetIsOnWithoutNotify(false);
  std::vector<bool> seen;
  t->onValueChanged.AddListener([&](bool v) { seen.push_back(v); });
  EXPECT_FALSE(on->activeSelf());
  EXPECT_TRUE(off->activeSelf());
  Click(At({0, 0}));
  EXPECT_TRUE(t->isOn());
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(off->activeSelf());
  EXPECT_EQ(t->GetComponent<Image>()->sprite, "toggle_on");
  Click(At({0, 0}));
  EXPECT_FALSE(t->isOn());
  // The second click has already turned it off. Setting the same value again must stay silent,
  // which leaves two recorded values rather than three.
  t->SetIsOn(false);  // no change, no call
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(WidgetTest, SliderFollowsPressAndDragWithinItsRange) {
  // The track runs from x = -200 to 200, so a press at x gives the fraction (x + 200) / 400,
  // scaled to the range. For x = 100 that is 300 / 400 = 0.75, or 7.5 of 10, and the fill's right
  // anchor takes the same fraction.
  auto* s = Make<Slider>("s", canvas, {0, 0}, {400, 40});
  GameObject* fill = GameObject::Create("fill", s->transform());
  s->fillRect = fill->AddComponent<RectTransform>();
  s->minValue = 0;
  s->maxValue = 10;
  std::vector<float> seen;
  s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  Click(At({100, 0}));  // three quarters along
  EXPECT_NEAR(s->value(), 7.5f, 1e-4f);
  EXPECT_NEAR(s->fillRect->anchorMax.x, 0.75f, 1e-5f);
  // The press must begin on the slider, here at a quarter of the track. After that the pointer may
  // leave it: positions past the end count as the end itself, and the drift of 10 in y has no
  // effect.
  Drag(At({-100, 0}), At({-400, 10}), 6);  // beyond the left end
  EXPECT_FLOAT_EQ(s->value(), 0);
  s->wholeNumbers = true;
  // 37 maps to 237 / 400 * 10 = 5.925 before rounding, and listeners are given the rounded value.
  Drag(At({0, 0}), At({37, 0}), 3);
  EXPECT_FLOAT_EQ(s->value(), 6);  // 5.925 rounds to 6
  ASSERT_FALSE(seen.empty());
  EXPECT_FLOAT_EQ(seen.back(), 6);
  // Values set from code are held to the range as well, so 42 becomes the maximum of 10.
  s->SetValue(42);
  EXPECT_FLOAT_EQ(s->value(), 10);
}

// Adds a 600 by 800 view whose content is a three-column grid. Build has to run once at the start
// of a test; until then the pointers are null.
class ScrollGridTest : public WidgetTest {
 protected:
  void Build(int cells) {
    view = Make<ScrollRect>("view", canvas, {0, 0}, {600, 800});
    GameObject* c = GameObject::Create("content", view->transform());
    auto* rt = c->AddComponent<RectTransform>();
    // Anchored along the view's top edge and stretched over its width, with the pivot at the top.
    // So the height can grow downwards, and anchoredPosition.y is the distance scrolled: 0 at the
    // top, larger as later rows come into view.
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {0, 0};
    grid = c->AddComponent<GridLayoutGroup>();
    grid->cellSize = {180, 200};
    grid->spacing = {20, 10};
    grid->paddingTop = 20;
    grid->paddingBottom = 20;
    grid->paddingLeft = 10;
    grid->columns = 3;
    for (int i = 0; i < cells; ++i) {
      GameObject* cell = GameObject::Create("cell", c->transform());
      cell->AddComponent<RectTransform>();
      cell->AddComponent<Image>();
      buttons.push_back(cell->AddComponent<Button>());
    }
    view->content = rt;
    // Laid out by hand so that the content height and the cell positions can be read before a
    // frame has run.
    grid->SetLayout();

  }
  ScrollRect* view = nullptr;
  GridLayoutGroup* grid = nullptr;
  std::vector<Button*> buttons;
};

TEST_F(ScrollGridTest, GridSizesItsContentAndPlacesCellsRowByRow) {
  Build(10);
  EXPECT_EQ(grid->ColumnCount(), 3);
  // 4 rows: 20 + 4*200 + 3*10 + 20.
  EXPECT_NEAR(view->content->size().y, 870, 1e-3f);
  Rect first = buttons[0]->GetComponent<RectTransform>()->GetScreenRect();
  Rect fifth = buttons[4]->GetComponent<RectTransform>()->GetScreenRect();
  // The view's left edge is at 540 - 300 = 240, plus the left padding of 10; its top is at 960 +
  // 400 = 1360, less the top padding of 20.
  EXPECT_NEAR(first.x, 540 - 300 + 10, 1e-3f);
  EXPECT_NEAR(first.yMax(), 960 + 400 - 20, 1e-3f);
  // Index 4 is row 1, column 1: one step right is 180 + 20 = 200, and one step down is 200 + 10 =
  // 210.
  EXPECT_NEAR(fifth.x, first.x + 200, 1e-3f);
  EXPECT_NEAR(fifth.yMax(), first.yMax() - 210, 1e-3f);
  // Inactive cells take up no space. Seven remain and need 3 rows: 20 + 3*200 + 2*10 + 20 = 660.
  buttons[9]->gameObject()->SetActive(false);
  buttons[8]->gameObject()->SetActive(false);
  buttons[7]->gameObject()->SetActive(false);
  grid->SetLayout();
  EXPECT_NEAR(view->content->size().y, 660, 1e-3f);
  grid->columns = 0;  // as many as fit 600 - 10: two of 180 + 20... three
  // Three columns need 3*180 + 2*20 = 580, which fits in 590; a fourth would bring it to 780.
  EXPECT_EQ(grid->ColumnCount(), 3);
}

TEST_F(ScrollGridTest, DragScrollsWithinBoundsAndGlidesAfterRelease) {
  Build(13);  // 5 rows: 1080 high in an 800 view -> 280 of travel
  Frames(1);
  // The normalized y runs from 1 at the top to 0 at the bottom, so the offset is (1 - y) * 280;
  // 0.5 further down gives 140.
  EXPECT_NEAR(view->normalizedPosition().y, 1, 1e-4f);
  int clicks = 0;
  buttons[0]->onClick.AddListener([&] { ++clicks; });
  // Drag up from a cell: the content follows, and the cell does not click.
  Drag(At({-200, 250}), At({-200, 400}), 5);
  EXPECT_EQ(clicks, 0);
  // It followed the 150 of the drag, plus the first glide of the release frame.
  EXPECT_GE(view->content->anchoredPosition.y, 150);
  EXPECT_LT(view->content->anchoredPosition.y, 200);
  float afterDrag = view->content->anchoredPosition.y;
  EXPECT_GT(view->velocity().y, 0);
  Frames(10);
  EXPECT_GT(view->content->anchoredPosition.y, afterDrag) << "inertia carries on";
  // Long enough for the glide to die out, so the next drag starts from rest.
  Frames(300);
  EXPECT_NEAR(view->velocity().y, 0, 1e-3f);
  // Far beyond the end: clamped at the bottom of the content.
  Drag(At({0, -300}), At({0, 600}), 4);
  Frames(120);
  EXPECT_NEAR(view->content->anchoredPosition.y, 280, 1e-2f);
  EXPECT_NEAR(view->normalizedPosition().y, 0, 1e-4f);
  // Goes 1100 down, far more than the 280 of travel, to test the limit at the top as well.
  Drag(At({0, 300}), At({0, -800}), 4);
  Frames(120);
  EXPECT_NEAR(view->content->anchoredPosition.y, 0, 1e-2f);
  view->SetNormalizedPosition({0, 0.5f});
  EXPECT_NEAR(view->content->anchoredPosition.y, 140, 1e-2f);
  // A tap still clicks a cell.
  view->SetNormalizedPosition({0, 1});
  Frames(1);
  // Read after the position was set and a frame has run, since the cell's screen rectangle moves
  // with the content.
  Rect cell = buttons[0]->GetComponent<RectTransform>()->GetScreenRect();
  Click({cell.x + cell.width / 2, cell.y + cell.height / 2});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollGridTest, ContentScrolledOutOfTheViewIsClippedAndTakesNoPress) {
  Build(13);
  // A backdrop under the list where the scrolled-out cells would poke out above the view.
  GameObject* back = GameObject::Create("backdrop", canvas);
  auto* backRect = back->AddComponent<RectTransform>();
  // Spans y from 400 to 800 around the canvas centre, so its lower edge meets the view's top edge
  // at 400.
  backRect->anchoredPosition = {0, 600};
  backRect->sizeDelta = {1000, 400};
  Image* backdrop = back->AddComponent<Image>();
  // The first sibling is drawn first, which puts the backdrop beneath the list although it was
  // created later.
  back->transform()->SetAsFirstSibling();
  int clicks = 0;
  buttons[0]->onClick.AddListener([&] { ++clicks; });
  view->SetNormalizedPosition({0, 0});  // the first row is 280 above the view's top now
  Frames(1);
  const Rect viewRect = view->GetComponent<RectTransform>()->GetScreenRect();
  DrawList list;
  list.Build();
  int cells = 0;
  for (const DrawItem& item : list.items()) {
    // The list also holds the other pictures, so the cells are picked out by name. The total of 13
    // shows that cells outside the view stay in the draw list and are cut by their clip rectangle
    // instead.
    if (item.component->gameObject()->name != "cell") continue;
    ++cells;
    EXPECT_TRUE(item.clipped);
    EXPECT_NEAR(item.clip.yMax(), viewRect.yMax(), 1e-3f);
    EXPECT_NEAR(item.clip.y, viewRect.y, 1e-3f);
  }
  EXPECT_EQ(cells, 13);
  // The part of the first cell above the view belongs to the backdrop, not the cell.
  Rect cell = buttons[0]->GetComponent<RectTransform>()->GetScreenRect();
  ASSERT_GT(cell.yMax(), viewRect.yMax() + 50);
  Click({cell.x + cell.width / 2, viewRect.yMax() + 25});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(UiRaycast::RaycastAll({cell.x + cell.width / 2, viewRect.yMax() + 25}).front(), backdrop);
}

TEST_F(ScrollGridTest, ShortContentStaysAtTheTop) {
  // One row is 20 + 200 + 20 = 240 high, less than the view's 800, so there is nothing to scroll
  // and the drag must spring back to 0.
  Build(2);
  Frames(1);
  Drag(At({0, 0}), At({0, 300}), 4);
  Frames(60);
  EXPECT_NEAR(view->content->anchoredPosition.y, 0, 1e-3f);
}

TEST_F(WidgetTest, DropdownOpensAListAndTakesTheChoice) {
  auto* d = Make<Dropdown>("lang", canvas, {0, 200}, {400, 100});
  GameObject* cap = GameObject::Create("caption", d->transform());
  cap->AddComponent<RectTransform>()->StretchToParent();
  // Assigned before the options are added, so the caption shows the first option without a frame
  // or a choice.
  d->captionText = cap->AddComponent<Text>();
  d->AddOptions({"English", "Tiếng Việt", "Deutsch"});
  std::vector<int> seen;
  d->onValueChanged.AddListener([&](int v) { seen.push_back(v); });
  EXPECT_EQ(d->captionText->text, "English");
  Click(At({0, 200}));
  ASSERT_TRUE(d->isExpanded());
  // Items hang below the control, 96 high each, after a 12 margin.
  Click(At({0, 150 - 12 - 96 - 48}));
  EXPECT_FALSE(d->isExpanded());
  EXPECT_EQ(d->value(), 1);
  EXPECT_EQ(d->captionText->text, "Tiếng Việt");
  Click(At({0, 200}));
  ASSERT_TRUE(d->isExpanded());
  // Neither opening nor cancelling counts as a change, so the single entry in the recorded list
  // comes from the choice made earlier.
  Click(At({0, -800}));  // outside closes without a choice
  EXPECT_FALSE(d->isExpanded());
  EXPECT_EQ(seen, std::vector<int>{1});
}

TEST_F(WidgetTest, InputFieldTakesTypedTextWhileFocused) {
  auto* f = Make<InputField>("name", canvas, {0, 0}, {500, 100});
  GameObject* label = GameObject::Create("text", f->transform());
  label->AddComponent<RectTransform>()->StretchToParent();
  f->textComponent = label->AddComponent<Text>();
  GameObject* hint = GameObject::Create("hint", f->transform());
  hint->AddComponent<RectTransform>()->StretchToParent();
  f->placeholder = hint->AddComponent<Text>();
  f->characterLimit = 6;
  std::string ended;
  f->onEndEdit.AddListener([&](const std::string& s) { ended = s; });
  // Nothing has focus yet, so this text must be lost rather than kept for the next field.
  UiEventSystem::TextInput("ignored");
  EXPECT_EQ(f->text(), "");
  EXPECT_FALSE(UiEventSystem::WantsTextInput());
  Click(At({0, 0}));
  EXPECT_TRUE(f->isFocused());
  EXPECT_TRUE(UiEventSystem::WantsTextInput());
  UiEventSystem::TextInput("Việt");
  // Length is counted in characters, not bytes: four are in already, so two of the limit of six
  // are left and "Na" fits.
  UiEventSystem::TextInput("\tNam!!");  // the tab is dropped; the limit cuts the rest
  EXPECT_EQ(f->text(), "ViệtNa");
  for (int i = 0; i < 4; ++i) UiEventSystem::KeyInput(UiEventSystem::Key::Backspace);
  EXPECT_EQ(f->text(), "Vi");  // "ệ" goes as one character
  UiEventSystem::KeyInput(UiEventSystem::Key::Enter);
  EXPECT_FALSE(f->isFocused());
  EXPECT_EQ(ended, "Vi");
  // The filter applies to text set from code too: the letter and the dot go, the digits behind
  // them stay.
  f->contentType = InputField::ContentType::IntegerNumber;
  f->SetText("-12a3.5");
  EXPECT_EQ(f->text(), "-1235");
  f->SetText("");
  Frames(1);
  EXPECT_TRUE(hint->activeSelf());
}

}  // namespace
TEST_F(WidgetTest, PressGoesToTheCanvasDrawnOnTopNotTheLaterOne) {
  // An ad cover made first with a high sort order, a screen's button made later below it.
  GameObject* coverCanvas = GameObject::Create("Cover");
  coverCanvas->AddComponent<Canvas>()->sortingOrder = 100;
  auto* cover = Make<Button>("cover", coverCanvas->transform(), {0, 0}, {600, 600});
  GameObject* screenCanvas = GameObject::Create("Screen");
  screenCanvas->AddComponent<Canvas>()->sortingOrder = 0;
  // Lies wholly within the cover, so a press in the middle hits both buttons and the sort order
  // has to decide. Going by creation order would pick this one.
  auto* under = Make<Button>("under", screenCanvas->transform(), {0, 0}, {300, 300});
  int coverClicks = 0, underClicks = 0;
  cover->onClick.AddListener([&] { ++coverClicks; });
  under->onClick.AddListener([&] { ++underClicks; });
  Frames(1);
  Click(At({0, 0}));
  EXPECT_EQ(coverClicks, 1);
  EXPECT_EQ(underClicks, 0);
}

}  // namespace plat
