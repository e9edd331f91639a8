#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/Time.h"

// Notes the frame in which a routine's wait of the given length ends, to compare with the
// frame an animation event or a tween end lands on.
class WaitProbe : public plat::Component {
 public:
  int resumedFrame = -1;
  void Begin(float seconds) { StartCoroutine(Run(seconds)); }

 private:
  plat::Routine Run(float seconds) {
    co_await plat::Wait(seconds);
    resumedFrame = plat::Time::frameCount();
  }
};

class AnimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::Engine::Get().Reset();
    plat::Engine::Get().SetErrorHandler([this](std::string_view m) { errors.emplace_back(m); });
    runner.RunFrames(3);  // start from a running clock, not from zero
  }
  void TearDown() override {
    plat::Engine::Get().Reset();
    plat::Engine::Get().SetErrorHandler(nullptr);
    plat::Time::SetTimeScale(1);
  }

 public:
  int Frame() const { return plat::Time::frameCount(); }
  WaitProbe* Probe(float seconds) {
    auto* p = plat::GameObject::Create("probe")->AddComponent<WaitProbe>();
    p->Begin(seconds);
    return p;
  }

  std::vector<std::string> errors;
  std::vector<std::string> log;
  plat::HeadlessRunner runner;  // 60 frames per second
};
