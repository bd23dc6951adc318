#pragma once

#include <cstdint>

namespace eng {

// The frame clock, sampled from eng::Clock::Current() once at the start of each frame. Game time
// is scaled by the time scale (and each frame's step capped by MaximumDeltaTime); unscaled time
// follows the clock. Reads 0 (and a scale of 1) while no engine runs.
class Time {
 public:
  // Seconds of the current frame's step, scaled.
  static float DeltaTime();
  static float UnscaledDeltaTime();
  // Seconds since the engine started, at the start of the current frame.
  static double GameTime();
  static double UnscaledTime();
  // Seconds since the engine started, read from the clock now.
  static double RealtimeSinceStartup();

  static float TimeScale();
  // Clamped to [0, 100]; a value that is not a number fails with std::invalid_argument.
  static void SetTimeScale(float scale);

  // The largest scaled step of one frame, so that a stall does not leap the game ahead.
  static float MaximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);

  // Frames started so far; 1 during the first frame.
  static std::int64_t FrameCount();

  // Frames per second Engine::Run aims at; 0 or less means 60.
  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);
};

}  // namespace eng
