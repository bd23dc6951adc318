#pragma once

#include <cstdint>

#include "battle/simulation/Int3.h"
#include "platform/math/Vector3.h"

struct ParameterComponent;

// Conversions between world units and simulation units, and between seconds and ticks. "Round" is
// to the nearest integer with halves to the even neighbour, taken on the double value of a
// single-precision result; a value outside the int range saturates and not-a-number gives 0.
class BattleUtils {
 public:
  // Simulation units per world unit.
  static constexpr int SimulationResolution = 100;

  static int ToSimulation(float v);
  static Int3 ToSimulation(eng::Vector3 p);
  static float ToWorld(int v);
  static eng::Vector3 ToWorld(Int3 p);

  // Along the battlefield's length only: |a.x - b.x|, y and z ignored.
  static int DistanceTo(Int3 a, Int3 b);
  static int CalculateDistance(const ParameterComponent& p1, const ParameterComponent& p2);
  static int CalculateDistance(Int3 p, const ParameterComponent& q);

  // round(tickPerSecond × seconds), the product in single precision.
  static int TimeToTick(int tickPerSecond, float seconds);
  // ceil(ticks / tickPerSecond), the quotient in single precision: whole seconds, rounded up.
  static int TickToTime(int tickPerSecond, int ticks);
  // Ticks to cover the x distance from a to b at `speed` world units per second. A speed that
  // converts to 0 simulation units would divide by zero: such a move takes 0 ticks, so it arrives
  // at its first step instead of hanging or overflowing.
  static int CalcMoveDuration(int tickPerSecond, Int3 a, Int3 b, float speed);

  // The simulation's rounding of a single-precision value.
  static int Round(float v);
};
