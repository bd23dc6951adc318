#include "battle/simulation/BattleUtils.h"

#include <cmath>
#include <limits>

#include "battle/simulation/components/ParameterComponent.h"

namespace {

// A double that is already whole, to int. The cast of a value outside the range is undefined in
// C++; the battle must not crash on odd balance data, so it saturates.
int Saturate(double whole) {
  if (std::isnan(whole)) return 0;
  if (whole >= 2147483647.0) return std::numeric_limits<int>::max();
  if (whole <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(whole);
}

}  // namespace

int BattleUtils::Round(float v) { return Saturate(std::nearbyint(static_cast<double>(v))); }

int BattleUtils::ToSimulation(float v) { return Round(v * 100.0f); }

Int3 BattleUtils::ToSimulation(eng::Vector3 p) { return {ToSimulation(p.x), ToSimulation(p.y), ToSimulation(p.z)}; }

float BattleUtils::ToWorld(int v) { return static_cast<float>(v) / 100.0f; }

eng::Vector3 BattleUtils::ToWorld(Int3 p) { return {ToWorld(p.x), ToWorld(p.y), ToWorld(p.z)}; }

int BattleUtils::DistanceTo(Int3 a, Int3 b) {
  // Wrapping difference and absolute value, so extreme positions give a number, not undefined
  // behaviour.
  const std::uint32_t difference = static_cast<std::uint32_t>(a.x) - static_cast<std::uint32_t>(b.x);
  const bool negative = static_cast<std::int32_t>(difference) < 0;
  return static_cast<int>(negative ? 0u - difference : difference);
}

int BattleUtils::CalculateDistance(const ParameterComponent& p1, const ParameterComponent& p2) {
  return DistanceTo(p1.position, p2.position);
}

int BattleUtils::CalculateDistance(Int3 p, const ParameterComponent& q) { return DistanceTo(p, q.position); }

int BattleUtils::TimeToTick(int tickPerSecond, float seconds) {
  return Round(static_cast<float>(tickPerSecond) * seconds);
}

int BattleUtils::TickToTime(int tickPerSecond, int ticks) {
  const float seconds = static_cast<float>(ticks) / static_cast<float>(tickPerSecond);
  return Saturate(static_cast<double>(std::ceil(seconds)));
}

int BattleUtils::CalcMoveDuration(int tickPerSecond, Int3 a, Int3 b, float speed) {
  const int simulationSpeed = ToSimulation(speed);
  if (simulationSpeed == 0) return 0;
  return TimeToTick(tickPerSecond, static_cast<float>(DistanceTo(a, b)) / static_cast<float>(simulationSpeed));
}
