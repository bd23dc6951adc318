/*
 * Plays clips through AudioSource components and reads the result from a recording output, so no
 * device is needed. A source that was given no effect channel drives the music track, while one
 * with a channel sends its clips there as effects. The recording output is made current before the
 * sources are created, and stepping the harness moves the music position.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/testing/EngineHarness.h"

namespace eng {
namespace {

ClipPtr Clip(const char* name, double seconds) {
  return std::make_shared<AudioClip>(name, 1000, std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.1f));
}

// The sound player's six sources on one object, heard through the recording output.
class AudioSourceTest : public ::testing::Test {
 protected:
  // The body runs after all members are built, so the engine exists and the output is installed
  // before the first source is added.
  AudioSourceTest() {
    GameObject& player = GameObject::Create("SoundPlayer");
    music = &player.AddComponent<AudioSource>();
    ui = &player.AddComponent<AudioSource>();
    ui->SetEffectChannel(4);
  }
  EngineHarness harness;  // its manual clock drives the recording output's music position
  RecordingAudioBackend output;
  ScopedAudio scoped{output};
  AudioSource* music = nullptr;
  AudioSource* ui = nullptr;
};

TEST_F(AudioSourceTest, TheMusicSourceHoldsTheTrack) {
  const ClipPtr theme = Clip("theme", 10.0);
  music->SetClip(theme);
  EXPECT_FALSE(music->IsPlaying());
  music->Play();
  harness.StepSeconds(2.0);
  // The tolerance of 0.02 s leaves room for one frame of 1/64 s.
  EXPECT_NEAR(music->Time(), 2.0, 0.02);
  EXPECT_TRUE(music->IsPlaying());
  music->SetPitch(1.2f);
  music->SetVolume(0.0f);
  EXPECT_FLOAT_EQ(output.MusicPitch(), 1.2f);
  EXPECT_FLOAT_EQ(music->Volume(), 0.0f);
  // The remaining time of the track, as the music change waits for it.
  EXPECT_NEAR(theme->LengthSeconds() - music->Time(), 8.0, 0.02);

  music->SetClip(Clip("battle", 5.0));  // another clip: the old track stops
  EXPECT_FALSE(output.IsMusicPlaying());
  EXPECT_EQ(music->Time(), 0.0);
  music->SetClip(nullptr);
  music->Play();  // nothing to play
  EXPECT_FALSE(output.IsMusicPlaying());
}

TEST_F(AudioSourceTest, EffectSourcesPlayOneShotsOnTheirChannel) {
  ui->SetVolume(0.5f);
  ui->PlayOneShot(Clip("basic-click", 0.06));
  ui->PlayOneShot(nullptr);
  ui->SetClip(Clip("big-menu-click", 0.12));
  ui->Play();
  // The null one-shot leaves no entry, and Play on an effect source is recorded just like
  // PlayOneShot.
  EXPECT_EQ(output.EffectsPlayed(4), (std::vector<std::string>{"basic-click", "big-menu-click"}));
  EXPECT_FLOAT_EQ(output.EffectVolume(4), 0.5f);
  EXPECT_FLOAT_EQ(output.Events().back().value, 0.5f);
  EXPECT_THROW(ui->SetEffectChannel(AudioBackend::kMaxEffectChannels), std::out_of_range);
  // The rejected channel, one past the last valid index, must leave the old one in place.
  EXPECT_EQ(ui->Channel(), 4);
}

TEST_F(AudioSourceTest, ShippedClipsAreFoundByNameInTheResources) {
  SoundLibrary::LoadBuiltIn().Register();
  const auto click = Resources::Load<AudioClip>("basic-click");
  ASSERT_TRUE(click);
  EXPECT_EQ(click->Name(), "basic-click");
  EXPECT_FALSE(Resources::Load<AudioClip>("no-such-clip"));
}

}  // namespace
}  // namespace eng
