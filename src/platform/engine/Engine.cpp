/*
 * Owns the engine state and drives it one frame at a time. The constructor publishes the engine
 * through one process-wide pointer, which the static facades reach by State or TryState. Run
 * repeats Frame at the target rate, and Frame passes control through hooks, components, routines
 * and timers in a fixed order, leaving world and asset clean-up for last.
 */
#include "platform/engine/Engine.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/core/Clock.h"
#include "platform/engine/Time.h"
#include "platform/engine/detail/EngineState.h"

namespace eng {
namespace {

Engine* current = nullptr;

}  // namespace

namespace detail {

EngineState::EngineState() = default;
EngineState::~EngineState() = default;

EngineState& State() { return *Engine::Instance()._state; }

EngineState* TryState() { return current ? current->_state.get() : nullptr; }

}  // namespace detail

Engine::Engine() {
  if (current) throw std::logic_error("an engine is running already");
  _state = std::make_unique<detail::EngineState>();
  const double now = Clock::Current().MonotonicSeconds();
  _state->time.lastSample = now;
  _state->time.startSample = now;
  // Published last, so a constructor that throws earlier leaves no dangling pointer.
  current = this;
}

Engine::~Engine() {
  // Objects go first, while everything their OnDestroy may reach still stands.
  _state->world.Shutdown();
  // reset nulls the pointer before deleting, so during this teardown State throws and TryState
  // gives null.
  _state.reset();
  current = nullptr;
}

Engine& Engine::Instance() {
  if (!current || !current->_state) throw std::logic_error("no engine is running");
  return *current;
}

Engine* Engine::TryInstance() { return current; }

void Engine::Frame() {
  if (_inFrame) throw std::logic_error("Engine::Frame is not re-entrant");
  _inFrame = true;
  // The destructor clears the flag on every way out, so an exception cannot leave Frame locked.
  struct FrameEnd {
    bool& inFrame;
    ~FrameEnd() { inFrame = false; }
  } frameEnd{_inFrame};
  detail::EngineState& state = *_state;
  state.time.BeginFrame(Clock::Current().MonotonicSeconds());

  state.hooks.Run(FrameStage::Input);
  state.hooks.Run(FrameStage::MainThread);
  state.hooks.Run(FrameStage::Requests);
  state.world.StartAndUpdate();
  state.routines.Step();
  state.timers.Step();
  state.hooks.Run(FrameStage::Tweens);
  state.hooks.Run(FrameStage::Systems);
  state.hooks.Run(FrameStage::BattleTick);
  state.world.LateUpdate();
  state.hooks.Run(FrameStage::Layout);
  state.hooks.Run(FrameStage::Render);
  state.world.EndOfFrame(state.time.frameCount);
  state.assets.EndOfFrame();
}

void Engine::Run() {
  Clock& clock = Clock::Current();
  double next = clock.MonotonicSeconds();
  while (!_quit) {
    Frame();
    const int rate = Time::TargetFrameRate();
    const double period = 1.0 / (rate > 0 ? rate : 60);
    // Deadlines advance by whole periods, so small delays are made up. At rate 50 the period is
    // 0.02 s: a 0.03 s frame ends 0.01 s late, and the next starts without sleeping.
    next += period;
    const double now = clock.MonotonicSeconds();
    if (next > now) {
      std::this_thread::sleep_for(std::chrono::duration<double>(next - now));
    } else if (now - next > period) {
      // Far behind (a stall): start counting again instead of rushing to catch up.
      next = now;
    }
  }
}

void Engine::SetApplicationPaused(bool paused) {
  // Repeated reports of the same state stop here, so components hear only changes.
  if (_paused == paused) return;
  _paused = paused;
  _state->world.NotifyPause(paused);
}

Subscription Engine::AddFrameHook(FrameStage stage, std::function<void()> hook, int order) {
  return _state->hooks.Add(stage, std::move(hook), order);
}

}  // namespace eng
