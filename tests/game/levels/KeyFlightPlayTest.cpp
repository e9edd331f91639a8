// The cage key flies into the gameplay screen's key slot, meeting it where it is drawn.
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "game/play/KeyObject.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/render/SpriteRenderer.h"

namespace game {
namespace {

class KeyFlightPlayTest : public PlayFixture {
 protected:
  // A screen canvas with the slot in its top band, as the gameplay screen has it.
  static plat::Transform* MakeSlot() {
    plat::GameObject* hud = plat::GameObject::Create("Hud");
    hud->AddComponent<plat::RectTransform>()->sizeDelta = {1080, 1920};
    hud->AddComponent<plat::Canvas>();
    plat::GameObject* slot = plat::GameObject::Create(KeyObject::kKeySlotName, hud->transform());
    auto* rect = slot->AddComponent<plat::RectTransform>();
    rect->SetAnchors({0.5f, 1}, {0.5f, 1});
    rect->anchoredPosition = {0, -395};
    rect->sizeDelta = {130, 130};
    return slot->transform();
  }
};

TEST_F(KeyFlightPlayTest, TheCageKeyEndsInTheScreensKeySlot) {
  UseLevels(R"([{"level":1,"typeLevel":5,"pointStart":10,"listTower":[{"listBlock":[
     {"data":[{"typeObject":"ob_5","point":0}]},{"data":[{"typeObject":"tg_3","point":0}]}]}]}])");
  StartLevel(1);
  plat::Transform* slot = MakeSlot();
  KeyObject* key = plat::GameObject::FindObjectOfType<KeyObject>();
  ASSERT_NE(key, nullptr);
  ASSERT_FALSE(key->openBlock);
  DragHeroTo(0, 0);
  ASSERT_TRUE(RunUntil([key] { return key->flying(); }, 10));
  ASSERT_TRUE(RunUntil([key] { return !key->image->enabled(); }, 5));  // arrived and hidden
  const plat::Vector3 drawn = plat::Camera::main()->WorldToScreenPoint(key->transform()->position());
  const plat::Vector3 slotPoint = plat::RectTransform::CanvasPosition(slot);
  EXPECT_NEAR(drawn.x, slotPoint.x, 2);
  EXPECT_NEAR(drawn.y, slotPoint.y, 2);
  EXPECT_NEAR(slotPoint.y, 1920 - 395, 1);
}

}  // namespace
}  // namespace game
