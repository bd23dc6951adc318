/*
 * Checks the recording output that stands in for a sound device in other tests. Music has no
 * thread here: its position follows from a manual clock, the pitch and the clip length, so a test
 * advances the clock and then asks. Effects are kept as a list of events with the volume that
 * applied when each was played.
 */
#include "platform/audio/RecordingAudioBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Clock.h"

namespace eng {
namespace {

ClipPtr Clip(const char* name, double seconds) {
  return std::make_shared<AudioClip>(name, 1000, std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.1f));
}

class RecordingAudioBackendTest : public ::testing::Test {
 protected:
  ManualClock clock;
  // Installed before `audio` is built, so the output finds the manual clock from its first moment.
  ScopedClock scoped{clock};
  RecordingAudioBackend audio;
};

TEST_F(RecordingAudioBackendTest, MusicPositionFollowsTheClockAtThePitchOfTheMoment) {
  audio.PlayMusic(Clip("theme", 10.0), true);
  clock.Advance(1.5);
  EXPECT_DOUBLE_EQ(audio.MusicPosition(), 1.5);
  audio.SetMusicPitch(1.2f);
  clock.Advance(1.0);
  // A new pitch counts only from the moment it is set: 1.5 s at normal speed plus 1.0 s at 1.2
  // makes 2.7, not 2.5 * 1.2 = 3.0.
  EXPECT_NEAR(audio.MusicPosition(), 2.7, 1e-6);
  audio.SetMusicPitch(1.0f);
  clock.Advance(7.5);  // 10.2 s into a 10 s loop
  EXPECT_NEAR(audio.MusicPosition(), 0.2, 1e-6);
  EXPECT_TRUE(audio.IsMusicPlaying());
  ASSERT_TRUE(audio.MusicClip());
  EXPECT_EQ(audio.MusicClip()->Name(), "theme");
}

TEST_F(RecordingAudioBackendTest, RestartAndStopKeepTheClipOnTheTrack) {
  const ClipPtr theme = Clip("theme", 4.0);
  audio.PlayMusic(theme, false);
  clock.Advance(3.0);
  audio.PlayMusic(theme, false);
  EXPECT_DOUBLE_EQ(audio.MusicPosition(), 0.0);
  audio.StopMusic();
  clock.Advance(1.0);
  EXPECT_FALSE(audio.IsMusicPlaying());
  EXPECT_EQ(audio.MusicClip(), theme);
  audio.PlayMusic(theme, false);
  clock.Advance(5.0);
  EXPECT_FALSE(audio.IsMusicPlaying()) << "a track that does not loop ends";
}

TEST_F(RecordingAudioBackendTest, RecordsWhichClipOnWhichChannelAtWhichVolume) {
  audio.SetEffectVolume(1, 0.0f);
  audio.PlayEffect(1, Clip("hit", 0.1));
  audio.PlayEffect(1, Clip("hit", 0.1));
  audio.SetEffectVolume(1, 0.5f);
  audio.PlayEffect(1, Clip("swing", 0.1));
  audio.PlayEffect(4, Clip("click", 0.1));
  audio.PlayEffect(4, nullptr);  // no clip: nothing

  EXPECT_EQ(audio.EffectsPlayed(1), (std::vector<std::string>{"hit", "hit", "swing"}));
  EXPECT_EQ(audio.EffectsPlayed(4), (std::vector<std::string>{"click"}));
  std::vector<float> volumes;
  for (const AudioEvent& event : audio.Events()) {
    if (event.kind == AudioEvent::Kind::PlayEffect) {
      volumes.push_back(event.value);
    }
  }
  // The volume is fixed at the moment of playing: raising channel 1 to 0.5 does not change its two
  // earlier silent hits. Channel 4 was never set and plays at 1.
  EXPECT_EQ(volumes, (std::vector<float>{0.0f, 0.0f, 0.5f, 1.0f}));
}

TEST_F(RecordingAudioBackendTest, OutOfRangeValuesAreClampedAndBadChannelsThrow) {
  // One input is fed to both setters, since their ranges differ: 2.0 is cut to 1.0 as a volume but
  // is a valid pitch. NaN must end at the lower limit, which a plain clamp would not do because
  // every comparison with NaN is false.
  struct Case {
    float in;
    float volume;
    float pitch;
  };
  const Case cases[] = {
      {-1.0f, 0.0f, AudioBackend::kMinPitch},
      {2.0f, 1.0f, 2.0f},
      {100.0f, 1.0f, AudioBackend::kMaxPitch},
      {std::numeric_limits<float>::quiet_NaN(), 0.0f, AudioBackend::kMinPitch},
  };
  for (const Case& c : cases) {
    audio.SetMusicVolume(c.in);
    audio.SetMusicPitch(c.in);
    audio.SetEffectVolume(0, c.in);
    EXPECT_EQ(audio.MusicVolume(), c.volume) << c.in;
    EXPECT_EQ(audio.MusicPitch(), c.pitch) << c.in;
    EXPECT_EQ(audio.EffectVolume(0), c.volume) << c.in;
  }
  EXPECT_THROW(audio.PlayEffect(-1, Clip("x", 0.1)), std::out_of_range);
  EXPECT_THROW(audio.SetEffectVolume(AudioBackend::kMaxEffectChannels, 1.0f), std::out_of_range);
  EXPECT_THROW(audio.StopEffects(99), std::out_of_range);
}

}  // namespace
}  // namespace eng
