/*
 * Times vector and quaternion arithmetic over 1024 pseudo-random points, and number formatting
 * through NetFormat beside std::to_string. The points come from a fixed seed and are made before
 * timing starts. The formatting loops change their value on each pass, so no result can be reused,
 * and results go to DoNotOptimize to keep the work from being removed.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/NetFormat.h"
#include "platform/core/Random.h"
#include "platform/math/Quaternion.h"

namespace {

std::vector<eng::Vector3> Points(std::size_t count) {
  eng::Random random(1);
  std::vector<eng::Vector3> points(count);
  // A braced list is evaluated left to right, so the three draws always go to the same
  // coordinates.
  for (auto& p : points) p = {random.Range(-10.0f, 10.0f), random.Range(-10.0f, 10.0f), random.Range(-10.0f, 10.0f)};
  return points;
}

void NormaliseAndAngle(benchmark::State& state) {
  const auto points = Points(1024);
  for (auto _ : state) {
    float sum = 0.0f;
    // Starts at 1 because each step pairs a point with the one before it: 1024 points give the
    // 1023 items reported below.
    for (std::size_t i = 1; i < points.size(); ++i) {
      sum += eng::Vector3::Angle(points[i - 1].normalized(), points[i]);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1023);
}
BENCHMARK(NormaliseAndAngle);

void EulerRotation(benchmark::State& state) {
  const auto points = Points(1024);
  float angle = 0.0f;
  for (auto _ : state) {
    const eng::Quaternion q = eng::Quaternion::Euler(0.0f, angle, 0.0f);
    eng::Vector3 sum;
    for (const auto& p : points) sum += q * p;
    benchmark::DoNotOptimize(sum);
    // A new angle per pass keeps the quaternion's construction inside the loop; its cost is spread
    // over the 1024 rotations counted as items.
    angle += 1.0f;
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(EulerRotation);

// Baseline for the formatter: plain decimal digits.
void ToStringBaseline(benchmark::State& state) {
  int value = 1234567;
  for (auto _ : state) benchmark::DoNotOptimize(std::to_string(value++));
}
BENCHMARK(ToStringBaseline);

void FormatN0(benchmark::State& state) {
  int value = 1234567;
  for (auto _ : state) benchmark::DoNotOptimize(eng::NetFormat::Format(value++, "N0"));
}
BENCHMARK(FormatN0);

void FormatComposite(benchmark::State& state) {
  int seconds = 0;
  for (auto _ : state) {
    // Two arguments in one format: 75 seconds passes 1 and 15.
    benchmark::DoNotOptimize(eng::NetFormat::Format("{0:00}:{1:00}", seconds / 60, seconds % 60));
    ++seconds;
  }
}
BENCHMARK(FormatComposite);

void FormatFloatN1(benchmark::State& state) {
  float value = 0.05f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(eng::NetFormat::Format(value, "N1"));
    value += 0.37f;
  }
}
BENCHMARK(FormatFloatN1);

}  // namespace

BENCHMARK_MAIN();
