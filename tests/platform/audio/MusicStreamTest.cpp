#include "platform/audio/MusicStream.h"

#include <gtest/gtest.h>

#include <vector>

namespace eng {
namespace {

// A ramp 0, 1/n, 2/n, ... makes positions readable from the samples.
ClipPtr Ramp(int frames, int rate = 1000) {
  std::vector<float> samples(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    samples[static_cast<std::size_t>(i)] = static_cast<float>(i) / frames;
  }
  return std::make_shared<AudioClip>("ramp", rate, std::move(samples));
}

TEST(MusicStreamTest, PositionFollowsRenderedFramesTimesPitch) {
  struct Case {
    float pitch;
    int outputRate;
    int frames;
    double expected;
  };
  const Case cases[] = {
      {1.0f, 1000, 250, 0.25},  // same rate
      {2.0f, 1000, 250, 0.5},   // double speed
      {0.5f, 1000, 400, 0.2},   // half speed
      {1.0f, 2000, 500, 0.25},  // the device runs at twice the clip's rate
  };
  for (const Case& c : cases) {
    MusicStream stream;
    stream.Play(Ramp(1000), true);
    stream.SetPitch(c.pitch);
    std::vector<float> out(static_cast<std::size_t>(c.frames) * 2, 0.0f);
    stream.Render(out.data(), c.frames, 2, c.outputRate);
    EXPECT_NEAR(stream.Position(), c.expected, 1e-9) << "pitch " << c.pitch << " rate " << c.outputRate;
  }
}

TEST(MusicStreamTest, LoopWrapsAndOneShotRewindsAndStops) {
  MusicStream looping;
  looping.Play(Ramp(100), true);
  looping.Advance(0.25);  // 2.5 loops of 0.1 s
  EXPECT_NEAR(looping.Position(), 0.05, 1e-9);
  EXPECT_TRUE(looping.Playing());

  MusicStream once;
  once.Play(Ramp(100), false);
  std::vector<float> out(200, 0.0f);
  once.Render(out.data(), 200, 1, 1000);
  EXPECT_FALSE(once.Playing());
  EXPECT_EQ(once.Position(), 0.0);
  EXPECT_GT(out[99], 0.9f);
  EXPECT_EQ(out[150], 0.0f) << "nothing after the end";
}

TEST(MusicStreamTest, RenderMixesIntoEveryChannelAndRampsVolumeChanges) {
  auto ones = std::make_shared<AudioClip>("ones", 1000, std::vector<float>(1000, 1.0f));
  MusicStream stream;
  stream.Play(ones, true);
  std::vector<float> out(8, 0.5f);
  stream.Render(out.data(), 4, 2, 1000);
  for (float sample : out) {
    EXPECT_FLOAT_EQ(sample, 1.5f);  // added to what was there, left and right alike
  }

  stream.SetVolume(0.0f);
  std::vector<float> fade(4, 0.0f);
  stream.Render(fade.data(), 4, 1, 1000);
  // From full to silent across the buffer instead of a click at its start.
  EXPECT_FLOAT_EQ(fade[0], 0.75f);
  EXPECT_FLOAT_EQ(fade[3], 0.0f);
  stream.Render(fade.data(), 4, 1, 1000);
  EXPECT_FLOAT_EQ(fade[0], 0.75f) << "a silent stream adds nothing";
}

TEST(MusicStreamTest, SeekWrapsForLoopsAndIgnoresAnEmptyTrack) {
  MusicStream stream;
  stream.SetPosition(3.0);
  EXPECT_EQ(stream.Position(), 0.0);
  stream.Play(Ramp(1000), true);
  stream.SetPosition(2.5);
  EXPECT_NEAR(stream.Position(), 0.5, 1e-9);
  stream.SetPosition(-1.0);
  EXPECT_EQ(stream.Position(), 0.0);
  stream.Play(nullptr, true);
  EXPECT_FALSE(stream.Playing());
}

}  // namespace
}  // namespace eng
