#include "game/play/ObjectTemplates.h"

#include <string>

#include "game/play/BaseEnemy.h"
#include "game/play/BaseObject.h"
#include "game/play/KeyObject.h"
#include "game/play/Locked.h"
#include "game/play/SpriteImage.h"
#include "game/play/TargetObject.h"
#include "game/play/TeleObject.h"
#include "game/play/TextLabel.h"
#include "game/play/TrapObject.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/BoxCollider2D.h"

namespace game {

namespace {

using Kind = StringEnum::KeyValueObject;

plat::GameObject* Child(plat::GameObject* parent, const std::string& name, bool active = true) {
  plat::GameObject* g = plat::GameObject::Create(name, parent->transform());
  g->SetActive(active);
  return g;
}

// The object's parts every kind has: collider, label, body or picture, death effect.
template <class T>
T* Build(plat::GameObject* root, Kind kind, bool animatedBody) {
  const std::string key(StringEnum::KeyValueObjectName(kind));
  root->tag = ObjectTemplates::TagOf(kind);
  root->layer = ObjectTemplates::kLayerObject;
  auto* box = root->AddComponent<plat::BoxCollider2D>();
  box->size = {ObjectTemplates::kWidth, ObjectTemplates::kHeight};
  T* o = root->AddComponent<T>();
  o->type = key;
  if (animatedBody) {
    o->saPlayer = Child(root, "Body")->AddComponent<plat::SkeletonAnimation>(key);
  } else {
    o->square = Child(root, "Square")->AddComponent<SpriteImage>();
    o->square->sprite = key;
  }
  plat::GameObject* label = Child(root, "PointText");
  label->transform()->localPosition = {0, ObjectTemplates::kLabelY, 0};
  o->pointText = label->AddComponent<TextLabel>();
  o->impactEffect = Child(root, "ImpactEffect", false);
  return o;
}

plat::GameObject* MakeKind(Kind kind, plat::Transform* parent) {
  const std::string key(StringEnum::KeyValueObjectName(kind));
  plat::GameObject* root = plat::GameObject::Create(key, parent);
  const int v = static_cast<int>(kind);
  if (v <= static_cast<int>(Kind::e_7)) {
    auto* e = Build<BaseEnemy>(root, kind, true);
    e->needToCompare = true;
    e->saPlayer->SetAnimation(0, "idle", true);
    return root;
  }
  switch (kind) {
    case Kind::m_0: {
      auto* o = Build<BaseObject>(root, kind, false);
      o->isObjectMultiply = true;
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
      t->type_target = static_cast<TargetObject::TYPE_TARGET>(v - static_cast<int>(Kind::tg_0));
      if (kind == Kind::tg_3) {
        root->AddComponent<Locked>();
        t->toolTip = Child(root, "ToolTipTG3", false);
        t->toolTip->AddComponent<TextLabel>()->text = "key";
      }
      if (kind == Kind::tg_0) {
        t->cage = Child(root, "Cage");
        t->cage->AddComponent<SpriteImage>()->sprite = "cage";
        t->obj_break_fx = Child(root, "BreakFx", false);
      }
      break;
    }
  }
  return root;
}

}  // namespace

const std::string& ObjectTemplates::TagOf(Kind kind) {
  const int v = static_cast<int>(kind);
  if (v <= static_cast<int>(Kind::m_0)) return StringEnum::TAG_OBJECT_COMPARE;
  if (v <= static_cast<int>(Kind::ob_3)) return StringEnum::TAG_OBJECT_NOT_COMPARE;
  if (v <= static_cast<int>(Kind::ob_6)) return StringEnum::TAG_OBJECT_INTERACT;
  return StringEnum::TAG_OBJECT_WIN;
}

plat::Template ObjectTemplates::Make(Kind kind) {
  return [kind](plat::Transform* parent) { return MakeKind(kind, parent); };
}

std::array<plat::Template, StringEnum::KeyValueObjectCount> ObjectTemplates::All() {
  std::array<plat::Template, StringEnum::KeyValueObjectCount> out;
  for (int i = 0; i < StringEnum::KeyValueObjectCount; ++i) out[i] = Make(static_cast<Kind>(i));
  return out;
}

}  // namespace game
