/*
 * Shared base for the physics tests: it resets the platform around each test, builds boxes that
 * log their contacts, and runs frames until a fixed step has happened. Every box made here carries
 * a logger that appends to one vector in the fixture, so the log shows the order of callbacks
 * across objects. Messages sent to the engine's error handler are collected separately, and a test
 * that expects none has to check that itself.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/host/PlatformHost.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/ContactListener2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

// Writes "<object>:<callback>:<other object>" for every contact callback.
class ContactLog : public plat::Component, public plat::ContactListener2D {
 public:
  explicit ContactLog(std::vector<std::string>* log) : log_(log) {}
  void OnTriggerEnter2D(plat::Collider2D* other) override { Note("TriggerEnter", other); }
  void OnTriggerExit2D(plat::Collider2D* other) override { Note("TriggerExit", other); }
  void OnCollisionEnter2D(const plat::Collision2D& c) override {
    // In a collision, collider is the other object's side, which is why it is the one logged;
    // otherCollider must be a different collider.
    EXPECT_EQ(c.gameObject, c.collider->gameObject());
    EXPECT_NE(c.otherCollider, c.collider);
    Note("CollisionEnter", c.collider);
  }
  void OnCollisionExit2D(const plat::Collision2D& c) override { Note("CollisionExit", c.collider); }

 private:
  void Note(const char* what, plat::Collider2D* other) {
    log_->push_back(gameObject()->name + ":" + what + ":" + other->gameObject()->name);
  }
  std::vector<std::string>* log_;
};

class PhysicsTest : public ::testing::Test {
 protected:
  plat::PlatformHost host;
  void SetUp() override {
    host.ResetAll();
    plat::Engine::Get().SetErrorHandler([this](std::string_view m) { errors.emplace_back(m); });
  }
  void TearDown() override {
    // Reset while the handler is still set, so errors raised during the reset are collected. The
    // handler captures this and has to be removed before the fixture goes away.
    host.ResetAll();
    plat::Engine::Get().SetErrorHandler(nullptr);
    // The reset must have removed all colliders and contacts; one left over would disturb the next
    // test.
    EXPECT_EQ(plat::Physics2D::colliderCount(), 0);
    EXPECT_EQ(plat::Physics2D::contactCount(), 0);
  }

 public:
  // A box of size 1 at (x, y) with a logger; body: nullptr for none.
  plat::GameObject* Box(const std::string& name, float x, float y, bool trigger = false,
                        const plat::RigidbodyType2D* body = nullptr) {
    plat::GameObject* g = plat::GameObject::Create(name);
    g->transform()->localPosition = {x, y, 0};
    auto* c = g->AddComponent<plat::BoxCollider2D>();
    c->isTrigger = trigger;
    // The type is copied out during the call, so the pointer need not stay valid afterwards.
    if (body) g->AddComponent<plat::Rigidbody2D>()->bodyType = *body;
    // The logger keeps a pointer to the fixture's vector, so the object must not outlive the
    // fixture; the reset in TearDown sees to that.
    g->AddComponent<ContactLog>(&log);
    return g;
  }
  plat::GameObject* Mover(const std::string& name, float x, float y, bool trigger = false) {
    static constexpr plat::RigidbodyType2D kKinematic = plat::RigidbodyType2D::Kinematic;
    return Box(name, x, y, trigger, &kKinematic);
  }
  // Runs frames until one more fixed step has happened.
  void FixedStep() {
    // A frame may pass without a fixed step, so the step counter decides when to stop, not a
    // number of frames.
    int64_t before = plat::Time::fixedStepCount();
    while (plat::Time::fixedStepCount() == before) runner.RunFrames(1);
  }
  std::vector<std::string> TakeLog() {
    // Copies and clears in place, because the loggers keep pointing at this vector.
    auto out = log;
    log.clear();
    return out;
  }

  std::vector<std::string> errors;
  std::vector<std::string> log;
  plat::HeadlessRunner runner;
};
