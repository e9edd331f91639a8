#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"

// Every test starts from an empty engine and records the errors the engine reports.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::Engine::Get().Reset();
    plat::Engine::Get().SetErrorHandler([this](std::string_view m) { errors.emplace_back(m); });
  }
  void TearDown() override {
    plat::Engine::Get().Reset();
    plat::Engine::Get().SetErrorHandler(nullptr);
  }

 public:  // table-driven cases get the fixture by reference
  std::vector<std::string> errors;
  std::vector<std::string> log;  // outlives TearDown's Reset, whose OnDestroy calls still write here
  plat::HeadlessRunner runner;
};

// Writes "<name>:<Event>" for each lifecycle callback into a shared log.
class Recorder : public plat::Component {
 public:
  explicit Recorder(std::vector<std::string>* log, std::string id = "") : log_(log), id_(std::move(id)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    if (logFrames) Note("Update");
  }
  void FixedUpdate() override {
    if (logFrames) Note("FixedUpdate");
  }
  void LateUpdate() override {
    if (logFrames) Note("LateUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Note("Quit"); }
  bool logFrames = false;

 private:
  void Note(const char* what) { log_->push_back((id_.empty() ? name() : id_) + ":" + what); }
  std::vector<std::string>* log_;
  std::string id_;
};
