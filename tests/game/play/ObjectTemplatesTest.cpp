// The hero tells an object's encounter apart by the tag and flags of its template: every kind
// must carry the ones of its rule.
#include <gtest/gtest.h>

#include "game/data/StringEnum.h"
#include "game/play/BaseObject.h"
#include "game/play/ObjectTemplates.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace game {
namespace {

TEST(ObjectTemplatesTest, EveryKindCarriesTheTagAndFlagsOfItsRule) {
  // The engine is one shared instance, so whatever an earlier test left in it is cleared before
  // any template is instantiated.
  plat::Engine::Get().Reset();
  const auto& compare = StringEnum::TAG_OBJECT_COMPARE;
  const auto& notCompare = StringEnum::TAG_OBJECT_NOT_COMPARE;
  const auto& interact = StringEnum::TAG_OBJECT_INTERACT;
  const auto& win = StringEnum::TAG_OBJECT_WIN;
  // A row's position is its kind's index: row 8, the only one that multiplies, is checked against
  // templates[8] and KeyOf(8). Reordering rows or kinds alone breaks the match.
  const struct {
    const std::string& tag;
    bool needToCompare, isObjectMultiply, labelShown;
  } kinds[] = {
      {compare, true, false, true},     {compare, true, false, true},     {compare, true, false, true},
      {compare, true, false, true},     {compare, true, false, true},     {compare, true, false, true},
      {compare, true, false, true},     {compare, true, false, true},     {compare, false, true, true},
      {notCompare, false, false, true}, {notCompare, false, false, true}, {notCompare, false, false, true},
      {notCompare, false, false, true}, {interact, false, false, false},  {interact, false, false, false},
      {interact, false, false, false},  {win, false, false, false},       {win, false, false, false},
      {win, false, false, false},       {win, false, false, false},
  };
  // A kind added without a row stops the build here, rather than letting the loop read past the
  // end of the table.
  static_assert(std::size(kinds) == ObjectKind::COUNT);
  const auto templates = ObjectTemplates::All();
  for (int i = 0; i < ObjectKind::COUNT; ++i) {
    const std::string key = ObjectKind::KeyOf(i);
    SCOPED_TRACE(key);
    plat::GameObject* made = plat::Instantiate(templates[i]);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->tag, kinds[i].tag);
    const BaseObject* o = made->GetComponent<BaseObject>();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->type, key);
    // The multiplier shares its tag with the kinds in rows 0 to 7, so only these two flags tell it
    // apart from them.
    EXPECT_EQ(o->needToCompare, kinds[i].needToCompare);
    EXPECT_EQ(o->isObjectMultiply, kinds[i].isObjectMultiply);
    // The label must exist for every kind. Where no number is shown it is switched off, not left
    // out.
    plat::Transform* label = made->transform()->Find("PointText");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->gameObject()->activeSelf(), kinds[i].labelShown);
  }
}

}  // namespace
}  // namespace game
