/*
 * Plays a series of animations on a parent object and checks the sprite on its child after each
 * one: whether it is turned, whether it is faded and which picture it shows. One body, one sprite
 * and one runner serve the whole series, so each case starts from the pose the one before it left.
 * The order of the cases is therefore part of the test.
 */
#include <gtest/gtest.h>

#include "game/play/SkeletonSprite.h"
#include "platform/anim/AnimationSet.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/render/SpriteRenderer.h"

namespace {

// The pose follows the animation as it changes: each one is read from its name once.
TEST(SkeletonSprite, PoseFollowsTheCurrentAnimation) {
  plat::Engine::Get().Reset();
  auto* body = plat::GameObject::Create("Body");
  auto* skeleton = body->AddComponent<plat::SkeletonAnimation>();
  skeleton->SetData(plat::AnimationSet::Parse(
      R"({"animations":{"atk":{"duration":1.0},"idle":{"duration":1.0},"die":{"duration":1.0},
          "trap_active":{"duration":1.0}}})",
      "test"));
  auto* picture = plat::GameObject::Create("Picture", body->transform());
  auto* sprite = picture->AddComponent<game::SkeletonSprite>();
  sprite->sprite = "trap";
  sprite->activeSprite = "trap_sprung";
  plat::HeadlessRunner runner;
  struct Case {
    const char* animation;
    bool turned;  // leaning or toppling
    bool faded;
    const char* picture;
  };
  // The first idle must undo the tilt of atk, trap_active the tilt and fade of die, and the last
  // idle the swapped picture.
  for (const Case& c : {Case{"atk", true, false, "trap"}, Case{"idle", false, false, "trap"},
                        Case{"die", true, true, "trap"}, Case{"trap_active", false, false, "trap_sprung"},
                        Case{"idle", false, false, "trap"}}) {
    SCOPED_TRACE(c.animation);
    skeleton->SetAnimation(0, c.animation, true);
    runner.RunFrames(20);
    auto* renderer = picture->GetComponent<plat::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(picture->transform()->localRotationZ != 0, c.turned);
    EXPECT_EQ(renderer->color.a < 1, c.faded);
    EXPECT_EQ(renderer->sprite, c.picture);
  }
  plat::Engine::Get().Reset();
}

}  // namespace
