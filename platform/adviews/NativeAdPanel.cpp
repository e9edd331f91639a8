/*
 * Builds a tree of shapes and labels once, then keeps it current by polling. Build makes one
 * object per Part and files its widgets in arrays indexed by the Part value, so a part's object,
 * widget and bound source share one index. Refresh, run from LateUpdate, calls the bound sources
 * and writes their results into the widgets. Presses travel the other way, from the button to
 * onCallToAction.
 */
#include "platform/adviews/NativeAdPanel.h"

#include "platform/adviews/AdCreative.h"
#include "platform/adviews/AdWidgets.h"
#include "platform/engine/GameObject.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Shape.h"
#include "platform/render/Text.h"
#include "platform/standins/MobileAdsTypes.h"
#include "platform/system/Log.h"
#include "platform/ui/Button.h"

namespace plat {

using W = AdWidgets;

namespace {
// The per-part arrays have kPartCount slots and no bounds check, so a new Part value needs that
// constant raised with it.
size_t Index(NativeAdPanel::Part p) { return static_cast<size_t>(p); }

// A part laid out by fractions of the panel: anchors at (x0, y0)-(x1, y1), no offsets.
GameObject* Area(const std::string& name, Transform* parent, Vector2 min, Vector2 max) {
  GameObject* g = GameObject::Create(name, parent);
  auto* rt = g->AddComponent<RectTransform>();
  rt->SetAnchors(min, max);
  rt->sizeDelta = {0, 0};
  return g;
}
}  // namespace

NativeAdPanel* NativeAdPanel::Build(Transform* parent) {
  auto* panel = W::Stretch("NativeAdPanel", parent)->AddComponent<NativeAdPanel>();
  GameObject* content = W::Stretch("Content", panel->transform());
  panel->content_ = content;
  Transform* t = content->transform();
  Shape* back = W::Stretch("Back", t)->AddComponent<Shape>();
  back->color = Color::Hex(0xfdfdfd);
  back->cornerRadius = 28;
  back->outlineWidth = 3;
  back->outlineColor = Color::Hex(0xd0d4dc);
  back->shadow = 16;
  back->raycastTarget = true;

  // Both helpers capture by reference because they are used only inside Build; the click listener
  // further down outlives it and so takes the panel pointer by value.
  auto picture = [&](Part part, const std::string& name, Vector2 min, Vector2 max, float radius) {
    GameObject* g = Area(name, t, min, max);
    auto* s = g->AddComponent<Shape>();
    s->cornerRadius = radius;
    s->gradient = true;
    Text* label = W::Label("Initial", g->transform(), "", W::kCenter, {0, 0}, {60, 60}, 40, Color::white(), true);
    label->GetComponent<RectTransform>()->StretchToParent();
    panel->parts_[Index(part)] = g;
    panel->pictures_[Index(part)] = s;
    panel->pictureLabels_[Index(part)] = label;
  };
  auto text = [&](Part part, const std::string& name, Vector2 min, Vector2 max, float size, Color color, bool bold) {
    GameObject* g = Area(name, t, min, max);
    auto* label = g->AddComponent<Text>();
    label->fontSize = size;
    label->color = color;
    label->bold = bold;
    label->shrinkToFit = true;
    label->alignment = TextAnchor::MiddleLeft;
    panel->parts_[Index(part)] = g;
    panel->texts_[Index(part)] = label;
  };
  // The fractions scale with the panel: on one 1000 by 200 units the icon spans x 30 to 190 and y
  // 36 to 164, so it is 160 by 128.
  picture(Part::Icon, "Icon", {0.03f, 0.18f}, {0.19f, 0.82f}, 24);
  picture(Part::AdChoices, "AdChoices", {0.955f, 0.84f}, {0.985f, 0.95f}, 6);
  picture(Part::Image, "Image", {0.66f, 0.42f}, {0.93f, 0.9f}, 16);
  text(Part::Headline, "Headline", {0.22f, 0.52f}, {0.64f, 0.86f}, 46, Color::Hex(0x1d2330), true);
  // Covers the same area as Headline but starts further left, over the icon's place, so the owner
  // must show only one of the two.
  text(Part::HeadlineNoIcon, "HeadlineNoIcon", {0.04f, 0.52f}, {0.64f, 0.86f}, 46, Color::Hex(0x1d2330), true);
  text(Part::Advertiser, "Advertiser", {0.22f, 0.16f}, {0.64f, 0.46f}, 34, Color::Hex(0x5b6475), false);

  GameObject* cta = Area("CallToAction", t, {0.66f, 0.1f}, {0.93f, 0.36f});
  Shape* face = cta->AddComponent<Shape>();
  face->color = Color::Hex(0x1a73e8);
  face->cornerRadius = 30;
  face->raycastTarget = true;
  auto* ctaText = W::Label("Caption", cta->transform(), "", W::kCenter, {0, 0}, {60, 60}, 38, Color::white(), true);
  ctaText->GetComponent<RectTransform>()->StretchToParent();
  panel->parts_[Index(Part::CallToAction)] = cta;
  panel->texts_[Index(Part::CallToAction)] = ctaText;
  panel->cta_ = cta->AddComponent<Button>();
  panel->cta_->onClick.AddListener([panel] {
    Log::Info("Native ad call to action pressed");
    // Looked up at press time, so the callback may be set or replaced after Build; while it is
    // empty a press is only logged.
    if (panel->onCallToAction) panel->onCallToAction();
  });
  W::Badge(t, W::kTopLeft, {14, -10}, 38);
  content->SetActive(false);
  return panel;
}

Text* NativeAdPanel::TextOf(Part part) const { return texts_[Index(part)]; }
Shape* NativeAdPanel::PictureOf(Part part) const { return pictures_[Index(part)]; }

void NativeAdPanel::BindText(Part part, TextSource source) { textSources_[Index(part)] = std::move(source); }
void NativeAdPanel::BindPicture(Part part, PictureSource source) { pictureSources_[Index(part)] = std::move(source); }

// A null picture blanks the part by clearing both gradient colours and the initial, so nothing of
// the previous ad stays behind; the part object itself stays as active as it was.
void NativeAdPanel::ShowPicture(Part part, const std::shared_ptr<AdPicture>& picture) {
  Shape* s = pictures_[Index(part)];
  Text* label = pictureLabels_[Index(part)];
  if (!picture) {
    s->color = Color::clear();
    s->bottomColor = Color::clear();
    label->text.clear();
    return;
  }
  // The stand-in's pictures are names; each gets its own colours and initial.
  const Advertiser& look = AdCreative::Pick(picture->name);
  s->color = look.top;
  s->bottomColor = look.bottom;
  label->text = part == Part::AdChoices ? "i" : look.product.substr(0, 1);
}

// A part is written only if it has both a source and a matching widget. Text bound to Icon is
// therefore stored but never read, and an unbound part keeps its last contents. Sources run once
// per call, so they should be cheap.
void NativeAdPanel::Refresh() {
  for (size_t i = 0; i < kPartCount; ++i) {
    if (textSources_[i] && texts_[i]) texts_[i]->text = textSources_[i]();
    if (pictureSources_[i] && pictures_[i]) ShowPicture(static_cast<Part>(i), pictureSources_[i]());
  }
}

void NativeAdPanel::LateUpdate() { Refresh(); }

}  // namespace plat
