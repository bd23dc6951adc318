#pragma once

#include <cstdint>

#include "platform/engine/detail/AssetStore.h"
#include "platform/engine/detail/HookTable.h"
#include "platform/engine/detail/RoutineScheduler.h"
#include "platform/engine/detail/TimerQueue.h"
#include "platform/engine/detail/World.h"

namespace eng::detail {

struct TimeState {
  double lastSample = 0.0;
  double startSample = 0.0;
  double gameTime = 0.0;
  double unscaledTime = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  float maximumDeltaTime = 1.0f / 3.0f;
  std::int64_t frameCount = 0;
  int targetFrameRate = -1;

  void BeginFrame(double now);
};

// Everything one engine owns. Member order is teardown order in reverse: the world goes first,
// while the routines, timers and assets its last callbacks may touch still exist.
class EngineState {
 public:
  EngineState();
  ~EngineState();

  TimeState time;
  AssetStore assets;
  HookTable hooks;
  TimerQueue timers;
  RoutineScheduler routines;
  World world;
};

}  // namespace eng::detail
