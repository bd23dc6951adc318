/*
 * Exercises the real SDL output and its mixer thread without a sound card, by way of SDL's dummy
 * driver. Effects are counted per channel while they sound, and music moves on in real time, so
 * these tests wait for progress instead of setting a clock. The last test follows the current
 * output from silence through a scoped device to opening and closing the default one.
 */
#include "platform/audio/SdlAudioBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/Audio.h"
#include "platform/audio/SoundSynth.h"

namespace eng {
namespace {

ClipPtr Tone(const char* name, float seconds) {
  return SoundSynth::Render({.name = name, .length = seconds, .layers = {SynthLayer{.from = 440.0f, .to = 440.0f}}});
}

// SDL's dummy driver runs the mixer thread in real time and plays nothing: no device needed.
void UseDummyDriver() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

class SdlAudioBackendTest : public ::testing::Test {
 protected:
  // Runs before the first fixture is constructed, which matters because the `audio` member opens
  // the device. A driver already set in the environment is kept.
  static void SetUpTestSuite() { UseDummyDriver(); }
  SdlAudioBackend audio;
};

TEST_F(SdlAudioBackendTest, EffectsOverlapOnTheirChannelAndStopByChannel) {
  const ClipPtr hit = Tone("hit", 2.0f);
  audio.SetEffectVolume(2, 0.25f);
  for (int i = 0; i < 20; ++i) {  // more than the voices opened at start: the pool grows
    audio.PlayEffect(2, hit);
  }
  audio.PlayEffect(3, hit);
  // The tone lasts 2 s, so none of the twenty has ended by the time they are counted.
  EXPECT_EQ(audio.PlayingEffects(2), 20);
  EXPECT_EQ(audio.PlayingEffects(3), 1);
  EXPECT_FLOAT_EQ(audio.EffectVolume(2), 0.25f);
  audio.StopEffects(2);
  EXPECT_EQ(audio.PlayingEffects(2), 0);
  EXPECT_EQ(audio.PlayingEffects(3), 1);
  EXPECT_THROW(audio.PlayEffect(AudioBackend::kMaxEffectChannels, hit), std::out_of_range);
}

TEST_F(SdlAudioBackendTest, MusicAdvancesOnTheMixerThread) {
  audio.PlayMusic(Tone("theme", 5.0f), true);
  audio.SetMusicPitch(1.2f);
  // The mixer thread starts in its own time, so the test polls, and gives up after 5 s instead of
  // hanging.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (audio.MusicPosition() == 0.0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_GT(audio.MusicPosition(), 0.0);
  EXPECT_TRUE(audio.IsMusicPlaying());
  EXPECT_FLOAT_EQ(audio.MusicPitch(), 1.2f);
  audio.SetMusicPosition(4.0);
  // The mixer may already have moved on since the seek, so only a lower bound can be checked; the
  // 5 s loop leaves a second before it wraps.
  EXPECT_GE(audio.MusicPosition(), 4.0);
  audio.StopMusic();
  EXPECT_FALSE(audio.IsMusicPlaying());
}

TEST_F(SdlAudioBackendTest, ASecondDeviceIsRefused) {
  // The fixture's `audio` already holds the device.
  EXPECT_THROW(SdlAudioBackend second, std::runtime_error);
}

TEST(AudioTest, SilentUntilOpenedAndScopedOutputsRestore) {
  UseDummyDriver();
  AudioBackend& silent = Audio::Current();
  EXPECT_NO_THROW(silent.PlayEffect(0, Tone("x", 0.1f)));
  {
    SdlAudioBackend device;
    ScopedAudio scoped(device);
    EXPECT_EQ(&Audio::Current(), &device);
  }
  // At the end of the block `scoped` goes first and restores the silent output, and only then is
  // the device destroyed.
  EXPECT_EQ(&Audio::Current(), &silent);
  ASSERT_TRUE(Audio::Open());
  EXPECT_NE(dynamic_cast<SdlAudioBackend*>(&Audio::Current()), nullptr);
  Audio::Close();
  EXPECT_EQ(dynamic_cast<SdlAudioBackend*>(&Audio::Current()), nullptr);
}

}  // namespace
}  // namespace eng
