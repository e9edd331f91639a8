/*
 * Tests the generated sounds, then audio sources with no device and with SDL's dummy driver.
 * Sources must keep their playing state from engine time alone, so game code behaves the same on a
 * machine without sound. The audio system is one shared object, so the driver name is put into the
 * environment before Open, and the system is closed after each fixture test to let the next one
 * choose its own.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSynth.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/system/Log.h"

namespace plat {
namespace {

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    Engine::Get().Reset();
  }
  void TearDown() override {
    Engine::Get().Reset();
    AudioSystem::Get().Close();
  }
};

// Each key must give more than 20 ms of samples with a clear peak, and the same samples on every
// call, so synthesis may not depend on random or leftover state. An unknown key gives an empty
// buffer.
TEST(SoundSynthTest, EveryClipIsAudibleAndRepeats) {
  for (const std::string& k : SoundSynth::Keys()) {
    SCOPED_TRACE(k);
    std::vector<int16_t> a = SoundSynth::Make(k);
    ASSERT_GT(a.size(), size_t(SoundSynth::kSampleRate / 50));
    int peak = 0;
    // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
    for (int16_t s : a) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 3000) << "too quiet";
    EXPECT_EQ(a, SoundSynth::Make(k));
  }
  EXPECT_GT(SoundSynth::Make("music_home").size(), size_t(SoundSynth::kSampleRate * 3)) << "a few seconds of loop";
  EXPECT_TRUE(SoundSynth::Make("nope").empty());
  std::vector<uint8_t> wav = SoundSynth::Wav({1, -1, 2});
  // A 44-byte header, then three samples of two bytes each.
  ASSERT_EQ(wav.size(), 44u + 6u);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 12), "WAVE");
}

TEST_F(AudioTest, SourcesPlayWithoutADeviceAndKeepTheirState) {
  // No sound card: whatever opens (the dummy driver) or not, nothing throws and state holds.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  // A failed Open is a normal result, not an error: it returns false and is remembered as tried.
  EXPECT_FALSE(AudioSystem::Get().Open());
  EXPECT_TRUE(AudioSystem::Get().tried());
  GameObject* g = GameObject::Create("audio");
  auto* music = g->AddComponent<AudioSource>();
  auto* sfx = g->AddComponent<AudioSource>();
  music->clip = "music_home";
  music->loop = true;
  music->Play();
  sfx->clip = "click";
  sfx->Play();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(sfx->isPlaying());
  sfx->PlayOneShot("coin");
  HeadlessRunner runner;
  // No device reports the end of a sound here, so one second of engine time has to end the short
  // clip while the loop goes on.
  runner.RunSeconds(1);
  EXPECT_TRUE(music->isPlaying()) << "loops go on";
  EXPECT_FALSE(sfx->isPlaying()) << "a short clip ends";
  music->mute = true;
  runner.RunFrames(1);
  EXPECT_TRUE(music->isPlaying()) << "muted still plays";
  music->Stop();
  EXPECT_FALSE(music->isPlaying());
  // An unknown clip name does not start playback, and raises no error either.
  sfx->clip = "unknown";
  sfx->Play();
  EXPECT_FALSE(sfx->isPlaying());
}

TEST_F(AudioTest, DummyDeviceOpensAndChannelsAreShared) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioSystem& a = AudioSystem::Get();
  if (!a.Open()) GTEST_SKIP() << "no dummy audio driver in this SDL build";
  GameObject* g = GameObject::Create("audio");
  auto* s = g->AddComponent<AudioSource>();
  s->clip = "win";
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NE(a.Chunk("win"), nullptr);
  std::vector<int> taken;
  // Takes channels until none is left, which a negative number signals. The playing source already
  // holds one, hence the minus 1 below.
  for (int c; (c = a.AcquireChannel()) >= 0;) taken.push_back(c);
  EXPECT_EQ(int(taken.size()), AudioSystem::kSourceChannels - 1);
  a.ReleaseChannel(taken.front());
  // With all other channels taken, the released one is the only one free, so the next request must
  // get it.
  EXPECT_EQ(a.AcquireChannel(), taken.front());
  for (int c : taken) a.ReleaseChannel(c);
  Destroy(g);
  HeadlessRunner(1.0 / 60).RunFrames(1);
}

}  // namespace
}  // namespace plat
