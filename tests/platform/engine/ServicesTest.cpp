/*
 * Checks that Services resets by service rank, whatever order the callbacks were enlisted in.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Services.h"

namespace {

using plat::Service;
using plat::Services;

TEST(ServicesTest, ResetAllGoesLastStartedFirstWhateverTheOrderOfEnlisting) {
  Services services;
  std::vector<std::string> log;
  auto note = [&](const char* what) { return [&log, what] { log.emplace_back(what); }; };
  services.Enlist(Service::Input, note("input"));
  services.Enlist(Service::Standins, note("cloud"));
  services.Enlist(Service::Network, note("network"));
  services.Enlist(Service::Tweens, note("tweens"));
  // A second callback for the same service. Within one service the callbacks keep their enlisting
  // order, so "cloud" comes before "ads" although the services themselves run backwards.
  services.Enlist(Service::Standins, note("ads"));
  services.Enlist(Service::Physics, note("physics"));
  services.ResetAll();
  EXPECT_THAT(log, ::testing::ElementsAre("cloud", "ads", "tweens", "physics", "input", "network"));
}

}  // namespace
