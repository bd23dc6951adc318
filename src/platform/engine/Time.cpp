/*
 * Serves the frame clock from the running engine's TimeState, which BeginFrame advances once per
 * frame. Read gives null while no engine runs, and the getters then fall back to fixed values. The
 * setters change the same state, so a new scale or cap first shows in the next BeginFrame.
 */
#include "platform/engine/Time.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/Clock.h"
#include "platform/engine/detail/EngineState.h"

namespace eng {
namespace {

const detail::TimeState* Read() {
  const detail::EngineState* state = detail::TryState();
  return state ? &state->time : nullptr;
}

}  // namespace

float Time::DeltaTime() { return Read() ? Read()->deltaTime : 0.0f; }
float Time::UnscaledDeltaTime() { return Read() ? Read()->unscaledDeltaTime : 0.0f; }
double Time::GameTime() { return Read() ? Read()->gameTime : 0.0; }
double Time::UnscaledTime() { return Read() ? Read()->unscaledTime : 0.0; }

double Time::RealtimeSinceStartup() {
  const detail::TimeState* time = Read();
  return time ? Clock::Current().MonotonicSeconds() - time->startSample : 0.0;
}

float Time::TimeScale() { return Read() ? Read()->timeScale : 1.0f; }

void Time::SetTimeScale(float scale) {
  // std::clamp would let a NaN through, since its comparisons with NaN are false.
  if (std::isnan(scale)) throw std::invalid_argument("the time scale is not a number");
  detail::State().time.timeScale = std::clamp(scale, 0.0f, 100.0f);
}

float Time::MaximumDeltaTime() { return Read() ? Read()->maximumDeltaTime : 0.0f; }

void Time::SetMaximumDeltaTime(float seconds) {
  // Written as a negation so that NaN is refused too.
  if (!(seconds > 0.0f)) throw std::invalid_argument("the maximum frame step must be above 0");
  detail::State().time.maximumDeltaTime = seconds;
}

std::int64_t Time::FrameCount() { return Read() ? Read()->frameCount : 0; }

int Time::TargetFrameRate() { return Read() ? Read()->targetFrameRate : -1; }

void Time::SetTargetFrameRate(int framesPerSecond) { detail::State().time.targetFrameRate = framesPerSecond; }

namespace detail {

void TimeState::BeginFrame(double now) {
  // A clock that goes backwards gives a step of 0, so neither time total ever decreases.
  const double step = std::max(0.0, now - lastSample);
  lastSample = now;
  // The cap comes before the scale: a step of 0.5 with a cap of 0.25 and a scale of 2 gives a
  // deltaTime of 0.5, while unscaledDeltaTime keeps the full 0.5.
  const double scaled = std::min(step, static_cast<double>(maximumDeltaTime)) * timeScale;
  unscaledDeltaTime = static_cast<float>(step);
  deltaTime = static_cast<float>(scaled);
  unscaledTime += step;
  gameTime += scaled;
  ++frameCount;
}

}  // namespace detail
}  // namespace eng
