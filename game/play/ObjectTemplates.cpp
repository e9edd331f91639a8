/*
 * Provides one factory per object kind; each call of a factory creates a fresh object under the
 * given parent. MakeKind picks the component class and the extras of a kind, and Build adds the
 * parts that the kinds share. The tag, the compare and multiply flags and the label's visibility
 * are all derived from the kind's encounter rule, so a change in EncounterOutcome carries through
 * to them.
 */
#include "game/play/ObjectTemplates.h"

#include <string>

#include "game/data/StringEnum.h"
#include "game/play/BaseEnemy.h"
#include "game/play/BaseObject.h"
#include "game/play/KeyObject.h"
#include "game/play/Locked.h"
#include "game/play/PlayArt.h"
#include "game/play/SkeletonSprite.h"
#include "game/play/TargetObject.h"
#include "game/play/TeleObject.h"
#include "game/play/TrapObject.h"
#include "game/rules/EncounterOutcome.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"

namespace game {

namespace {

using Kind = KeyValueObject;

plat::GameObject* Child(plat::GameObject* parent, const std::string& name, bool active = true) {
  plat::GameObject* g = plat::GameObject::Create(name, parent->transform());
  g->SetActive(active);
  return g;
}

// Pictures stand on the floor's slab: their bottom edge sits this far below the object.
constexpr float kFeetY = -48;

// The size also decides the height of the centre: with the lower edge at -48, an enemy 140 high is
// centred at 22, a target 137 high at 20.5 and an item 100 high at 2.
plat::Vector2 PictureSize(Kind kind) {
  if (ObjectKind::IsEnemy(kind)) return {140, 140};
  if (ObjectKind::IsTarget(kind)) return {120, 137};
  return {100, 100};
}

// The picture key of a kind: the caged bird is a bird with the cage drawn over it.
std::string PictureKey(Kind kind) {
  return kind == Kind::tg_0 ? "bird" : ObjectKind::KeyOf(kind);
}

// The object's parts every kind has: collider, label, body or picture, death effect.
template <class T>
T* Build(plat::GameObject* root, Kind kind, bool animatedBody) {
  const std::string key = ObjectKind::KeyOf(kind);
  root->tag = ObjectTemplates::TagOf(kind);
  root->layer = ObjectTemplates::kLayerObject;
  auto* box = root->AddComponent<plat::BoxCollider2D>();
  box->size = {ObjectTemplates::kWidth, ObjectTemplates::kHeight};
  T* o = root->AddComponent<T>();
  o->type = key;
  // The flags the label and the enemy's start step read follow the kind's rule.
  const EncounterRule rule = EncounterOutcome::RuleOf(kind);
  // At most one of the two flags is true, and for the remaining rules both are false. Enemies and
  // multipliers share a tag, so these flags tell them apart.
  o->needToCompare = rule == EncounterRule::Enemy;
  o->isObjectMultiply = rule == EncounterRule::Multiply;
  const plat::Vector2 size = PictureSize(kind);
  const bool enemy = ObjectKind::IsEnemy(kind);
  // Decides which pointer is filled here: saPlayer for an animated body, square for a still
  // picture. Callers may use only the one they asked for.
  if (animatedBody) {
    plat::GameObject* body = Child(root, "Body");
    o->saPlayer = body->AddComponent<plat::SkeletonAnimation>(key);
    auto* art = Child(body, "Art")->AddComponent<SkeletonSprite>();
    art->sprite = PictureKey(kind);
    art->size = size;
    art->baseY = kFeetY + size.y * 0.5f;
    // Enemies look left, the side where the hero stands on an enemy floor.
    art->faceLeft = enemy;
    if (kind == Kind::ob_3) art->activeSprite = "trap_closed";
  } else {
    plat::GameObject* square = Child(root, "Square");
    square->transform()->localPosition = {0, kFeetY + size.y * 0.5f, 0};
    o->square = PlayArt::Sprite(square, PictureKey(kind), size);
  }
  plat::GameObject* label = Child(root, "PointText");
  label->transform()->localPosition = {0, ObjectTemplates::kLabelY, 0};
  o->pointText = PlayArt::Label(label, "", PlayArt::kLabelFont);
  // Targets, keys and teleports carry no power worth reading: their number stays hidden.
  if (!EncounterOutcome::ChangesPower(rule)) label->SetActive(false);
  o->impactEffect = Child(root, "ImpactEffect", false);
  return o;
}

plat::GameObject* MakeKind(Kind kind, plat::Transform* parent) {
  const std::string key = ObjectKind::KeyOf(kind);
  plat::GameObject* root = plat::GameObject::Create(key, parent);
  const int v = static_cast<int>(kind);
  // Enemies are handled first because the switch has no case for them; they would reach the
  // default branch and be built as targets.
  if (ObjectKind::IsEnemy(kind)) {
    auto* e = Build<BaseEnemy>(root, kind, true);
    e->saPlayer->SetAnimation(0, "idle", true);
    return root;
  }
  switch (kind) {
    case Kind::m_0: {
      auto* o = Build<BaseObject>(root, kind, false);
      o->UndisplayOnDestroy = true;
      break;
    }
    case Kind::ob_0:
    case Kind::ob_1:
    case Kind::ob_2: {
      auto* o = Build<BaseObject>(root, kind, false);
      o->UndisplayOnDestroy = true;
      break;
    }
    case Kind::ob_3: {
      auto* o = Build<TrapObject>(root, kind, true);
      o->saPlayer->SetAnimation(0, "idle", true);
      break;
    }
    case Kind::ob_4:
      Build<TeleObject>(root, kind, false);
      break;
    case Kind::ob_5:
    case Kind::ob_6: {
      auto* k = Build<KeyObject>(root, kind, false);
      // Picture and collider exist only once Build has run, and square is filled only because keys
      // are built without an animated body.
      k->image = k->square;
      k->collider = root->GetComponent<plat::BoxCollider2D>();
      k->openBlock = kind == Kind::ob_6;
      k->fx = Child(root, "Fx");
      break;
    }
    default: {  // targets
      auto* o = Build<BaseObject>(root, kind, true);
      o->saPlayer->SetAnimation(0, "idle", true);
      auto* t = root->AddComponent<TargetObject>();
      t->saPlayer = o->saPlayer;
      // The type is the distance from tg_0, so tg_0 itself gives 0. The target kinds must
      // therefore keep the order of TYPE_TARGET.
      t->type_target = static_cast<TargetObject::TYPE_TARGET>(v - static_cast<int>(Kind::tg_0));
      if (kind == Kind::tg_3) {
        // Left enabled, unlike the marker on a floor, which starts switched off.
        root->AddComponent<Locked>();
        t->toolTip = Child(root, "ToolTipTG3", false);
        t->toolTip->transform()->localPosition = {0, ObjectTemplates::kLabelY + 10, 0};
        PlayArt::Label(t->toolTip, "key", PlayArt::kLabelFont * 0.6f);
      }
      if (kind == Kind::tg_0) {
        // Has the size and centre of the bird's picture, so the two line up. It hangs on the root
        // beside the body, so it can be hidden while the bird stays.
        t->cage = Child(root, "Cage");
        const plat::Vector2 size = PictureSize(kind);
        t->cage->transform()->localPosition = {0, kFeetY + size.y * 0.5f, 0};
        PlayArt::Sprite(t->cage, "cage", size);
        t->obj_break_fx = Child(root, "BreakFx", false);
      }
      break;
    }
  }
  return root;
}

}  // namespace

const std::string& ObjectTemplates::TagOf(Kind kind) {
  // The hero tells the rules apart by these tags: enemies and multipliers are met face to face.
  switch (EncounterOutcome::RuleOf(kind)) {
    case EncounterRule::Enemy:
    case EncounterRule::Multiply: return StringEnum::TAG_OBJECT_COMPARE;
    case EncounterRule::Add: return StringEnum::TAG_OBJECT_NOT_COMPARE;
    case EncounterRule::Teleport:
    case EncounterRule::CageKey:
    case EncounterRule::FloorKey: return StringEnum::TAG_OBJECT_INTERACT;
    case EncounterRule::Target:
    case EncounterRule::CagedTarget: break;
  }
  // Both target rules arrive here through their break; a rule added without a case would get the
  // win tag too.
  return StringEnum::TAG_OBJECT_WIN;
}

plat::Template ObjectTemplates::Make(Kind kind) {
  // The kind is copied into the lambda, so the template stays usable after Make returns.
  return [kind](plat::Transform* parent) { return MakeKind(kind, parent); };
}

std::array<plat::Template, ObjectKind::COUNT> ObjectTemplates::All() {
  std::array<plat::Template, ObjectKind::COUNT> out;
  // The index is the kind's number, so the kinds must run from 0 to COUNT - 1 without gaps.
  for (int i = 0; i < ObjectKind::COUNT; ++i) out[i] = Make(static_cast<Kind>(i));
  return out;
}

}  // namespace game
