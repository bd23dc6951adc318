#include "platform/anim/SmoothDamp.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Runs a follower toward a fixed target: it must never pass it and be close after ~3 smoothing times.
template <class T, class Distance>
void ExpectCriticallyDamped(T from, T to, Distance distance) {
  SmoothFollower<T> follower(from, 0.1f);
  const float start = distance(from, to);
  float previous = start;
  for (int frame = 0; frame < 60; ++frame) {
    follower.Step(to, kFrame);
    const float now = distance(follower.Value(), to);
    EXPECT_LE(now, previous + 1e-6f) << "frame " << frame;  // closer every frame, never past
    previous = now;
    if (frame == 5) {
      EXPECT_LT(now, start * 0.5f) << "well on its way after half the smoothing time";
    }
    if (frame == 20) {
      EXPECT_LT(now, start * 0.02f) << "there in a few smoothing times";
    }
  }
}

TEST(SmoothDampTest, FloatsAndVectorsFollowWithoutOvershoot) {
  ExpectCriticallyDamped<float>(0.0f, 1.0f, [](float a, float b) { return std::abs(a - b); });
  ExpectCriticallyDamped<Vector2>({0, 0}, {3, -4}, [](Vector2 a, Vector2 b) { return (a - b).magnitude(); });
  ExpectCriticallyDamped<Vector3>({0, 0, 0}, {1, 2, 2}, [](Vector3 a, Vector3 b) { return (a - b).magnitude(); });
}

TEST(SmoothDampTest, VelocityCarriesAcrossFramesAndResetStops) {
  SmoothFollower<Vector2> follower({0, 0}, 0.1f);
  follower.Step({10, 0}, kFrame);
  const Vector2 velocity = follower.Velocity();
  EXPECT_GT(velocity.x, 0.0f);
  // Same target, same state: the next step is bigger because the follower is already moving.
  const float first = follower.Value().x;
  follower.Step({10, 0}, kFrame);
  EXPECT_GT(follower.Value().x - first, first);
  follower.Reset({5, 5});
  EXPECT_EQ(follower.Velocity().x, 0.0f);
  EXPECT_EQ(follower.Value().y, 5.0f);
}

}  // namespace
}  // namespace eng
