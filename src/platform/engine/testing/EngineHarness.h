#pragma once

#include <string_view>

#include "platform/core/Clock.h"
#include "platform/engine/Engine.h"

namespace eng {

class GameObject;

// A headless engine on a manual clock, for tests: build a scene, step frames, inspect objects.
// Frames are 1/64 s by default, a step that adds up exactly in binary, so that 64 frames are
// exactly one second of game and real time. Keep steps below Time::MaximumDeltaTime (1/3 s) or
// game time is capped per frame, as it is in play.
class EngineHarness {
 public:
  static constexpr double kFrameSeconds = 1.0 / 64.0;

  explicit EngineHarness(double frameSeconds = kFrameSeconds);
  EngineHarness(const EngineHarness&) = delete;
  EngineHarness& operator=(const EngineHarness&) = delete;

  Engine& GetEngine() { return _engine; }
  ManualClock& Clock() { return _clock; }

  double FrameSeconds() const { return _frameSeconds; }
  void SetFrameSeconds(double seconds) { _frameSeconds = seconds; }

  // Each frame: the clock moves one frame step, then the engine runs a frame.
  void Step(int frames = 1);
  // As many frames as fit in seconds (rounded up).
  void StepSeconds(double seconds);

  // The first object with this exact name in the loaded scenes, inactive ones included.
  GameObject* Find(std::string_view name) const;

 private:
  ManualClock _clock;
  ScopedClock _installed;
  Engine _engine;
  double _frameSeconds;
};

}  // namespace eng
