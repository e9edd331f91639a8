/*
 * Keeps the chosen index and builds the open list as new objects under the control's canvas. Show
 * creates a full-screen blocker and a list with one button per option; a click on either calls
 * Hide, which destroys both. list_ doubles as the open or closed state. A chosen item goes through
 * SetValue, which clamps, refreshes the caption and notifies on a change.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Text.h"
#include "platform/ui/Button.h"

namespace plat {
namespace {
RectTransform* Rt(GameObject* g) { return g->AddComponent<RectTransform>(); }
}  // namespace

void Dropdown::SetValue(int v) {
  int old = value_;
  SetValueWithoutNotify(v);
  // Compared after the clamp: with 3 options and value 2, SetValue(9) ends at 2 and does not
  // notify.
  if (value_ != old) onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int v) {
  // The empty case comes first because std::clamp needs low <= high, and the upper bound would be
  // -1.
  value_ = options.empty() ? 0 : std::clamp(v, 0, int(options.size()) - 1);
  RefreshShownValue();
}

// The index stays as it was; if the list was empty it is 0, so the caption now shows the first
// added option.
void Dropdown::AddOptions(const std::vector<std::string>& more) {
  options.insert(options.end(), more.begin(), more.end());
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  if (Text* t = captionText.get()) t->text = options.empty() ? "" : options[size_t(value_)];
}

void Dropdown::OnEnable() {
  Selectable::OnEnable();
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  // The open list hangs under the canvas, not under this object, so it has to be closed
  // explicitly.
  Hide();
}

void Dropdown::OnPointerClick(Vector2) {
  if (!IsInteractable()) return;
  if (isExpanded())
    Hide();
  else
    Show();
}

void Dropdown::Show() {
  if (isExpanded() || options.empty()) return;
  auto* self = GetComponent<RectTransform>();
  Canvas* canvas = self ? self->canvas() : nullptr;
  if (!canvas) return;
  Transform* root = canvas->transform();

  // Full-screen catcher: a click outside the list closes it.
  GameObject* blocker = GameObject::Create("Dropdown Blocker", root);
  Rt(blocker)->StretchToParent();
  blocker->AddComponent<Canvas>()->overrideSorting = true;
  // One below the list's 30000, so items get the clicks and the blocker gets the rest.
  blocker->GetComponent<Canvas>()->sortingOrder = 29999;
  blocker->AddComponent<Image>()->color = Color(0, 0, 0, 0.001f);
  auto* closeButton = blocker->AddComponent<Button>();
  closeButton->pressedScale = 1;
  // The listeners hold a Ref and check it, since the buttons are separate objects from the
  // dropdown they call.
  Ref<Dropdown> me(this);
  closeButton->onClick.AddListener([me] {
    if (Dropdown* d = me.get()) d->Hide();
  });

  // The list under the control, in canvas units.
  Matrix2D toCanvas = self->LocalToCanvas();
  Matrix2D rootInv;
  canvas->RootMatrix().Invert(rootInv);
  Rect own = self->rect();
  // Takes the control's lower left corner out of its local space and into that of the canvas root.
  Vector2 bottomLeft = (rootInv * toCanvas).Apply({own.x, own.y});
  // Three options at the default height give 96 * 3 + 24 = 312; the 24 is a margin of 12 above and
  // below the rows.
  float width = own.width, height = itemHeight * float(options.size()) + 24;
  GameObject* list = GameObject::Create("Dropdown List", root);
  auto* lrt = Rt(list);
  // With the pivot at its top left corner the list hangs down from that point.
  lrt->pivot = {0, 1};
  lrt->sizeDelta = {width, height};
  lrt->anchoredPosition = bottomLeft;
  list->AddComponent<Canvas>()->overrideSorting = true;
  list->GetComponent<Canvas>()->sortingOrder = 30000;
  auto* bg = list->AddComponent<Image>();
  bg->sprite = listSprite;
  bg->type = Image::Type::Sliced;
  for (size_t i = 0; i < options.size(); ++i) {
    GameObject* item = GameObject::Create("Item " + std::to_string(i), list->transform());
    auto* irt = Rt(item);
    irt->anchorMin = {0, 1};
    irt->anchorMax = {1, 1};
    irt->pivot = {0.5f, 1};
    irt->sizeDelta = {-24, itemHeight - 6};
    // Rows step down from the list's top edge: item 1 sits at -12 - 96 = -108.
    irt->anchoredPosition = {0, -12 - itemHeight * float(i)};
    auto* img = item->AddComponent<Image>();
    img->sprite = itemSprite;
    img->type = Image::Type::Sliced;
    if (int(i) == value_) img->color = Color::Hex(0xfff0a0);
    auto* b = item->AddComponent<Button>();
    b->pressedScale = 0.97f;
    int index = int(i);
    b->onClick.AddListener([me, index] {
      if (Dropdown* d = me.get()) {
        // Closed before the value changes, so onValueChanged listeners already see a collapsed
        // dropdown.
        d->Hide();
        d->SetValue(index);
      }
    });
    GameObject* label = GameObject::Create("Label", item->transform());
    Rt(label)->StretchToParent();
    auto* t = label->AddComponent<Text>();
    t->text = options[i];
    t->fontSize = fontSize;
    t->color = Color::Hex(0x4a2e1a);
    t->shrinkToFit = true;
  }
  list_ = list;
  blocker_ = blocker;
}

void Dropdown::Hide() {
  if (GameObject* l = list_.get()) Destroy(l);
  if (GameObject* b = blocker_.get()) Destroy(b);
  // Dropped at once, so isExpanded() is false without depending on when Destroy takes effect.
  list_.reset();
  blocker_.reset();
}

}  // namespace plat
