/*
 * Gives pointer and camera tests a known world: a fixed screen, a tagged camera and boxes that log
 * the pointer callbacks they get. Tests inject pointer events in screen pixels, run frames with
 * `runner` and compare `log`. The engine and screen are global, so SetUp and TearDown put both
 * back around each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/input/Camera.h"
#include "platform/input/Input.h"
#include "platform/input/PointerListener.h"
#include "platform/input/Screen.h"
#include "platform/physics/BoxCollider2D.h"

// Writes "<object>:<callback>@<pointer x>" for every pointer callback.
class PointerLog : public plat::Component, public plat::PointerListener {
 public:
  explicit PointerLog(std::vector<std::string>* log) : log_(log) {}
  void OnMouseDown() override { Note("Down"); }
  void OnMouseDrag() override { Note("Drag"); }
  void OnMouseUp() override { Note("Up"); }
  void OnMouseUpAsButton() override { Note("UpAsButton"); }

 private:
  void Note(const char* what) {
    // The x is cut to a whole pixel, which keeps the expected strings exact.
    log_->push_back(gameObject()->name + ":" + what + "@" + std::to_string(int(plat::Input::mousePosition().x)));
  }
  // Not owned. The fixture's log outlives the component because TearDown resets the engine before
  // the fixture's members go.
  std::vector<std::string>* log_;
};

// A portrait screen of 1080x1920 pixels showing world units 1:1, centred on (0, 0).
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::Engine::Get().Reset();
    // The handler holds the fixture's address, so TearDown has to remove it before the fixture
    // dies.
    plat::Engine::Get().SetErrorHandler([this](std::string_view m) { errors.emplace_back(m); });
    plat::Screen::SetResolution(1080, 1920);
    camera = plat::GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform()->localPosition = {0, 0, -10};
    // Half of 1920, which makes one world unit one pixel.
    camera->AddComponent<plat::Camera>()->orthographicSize = 960;
  }
  void TearDown() override {
    // Reset runs while the handler is still set, so errors raised during teardown still have
    // somewhere to go.
    plat::Engine::Get().Reset();
    plat::Engine::Get().SetErrorHandler(nullptr);
    plat::Screen::SetResolution(plat::Screen::kReferenceWidth, plat::Screen::kReferenceHeight);
  }

 public:
  // A pressable box of the given world size centred at (x, y).
  plat::GameObject* Pad(const std::string& name, float x, float y, float size = 100,
                        plat::Transform* parent = nullptr) {
    plat::GameObject* g = plat::GameObject::Create(name, parent);
    // Sets the world position, so a box under a parent still lands at (x, y).
    g->transform()->SetPosition({x, y, 0});
    g->AddComponent<plat::BoxCollider2D>()->size = {size, size};
    g->AddComponent<PointerLog>(&log);
    return g;
  }
  // Screen pixel of a world point with the fixture's camera.
  static float SX(float worldX) { return worldX + 540; }
  static float SY(float worldY) { return worldY + 960; }

  // Public, like Pad, because the builders in parameter tables work on the fixture from outside.
  plat::GameObject* camera = nullptr;
  std::vector<std::string> errors;
  std::vector<std::string> log;
  plat::HeadlessRunner runner;
};
