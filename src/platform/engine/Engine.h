#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Subscription.h"

namespace eng {

namespace detail {
class EngineState;
EngineState& State();
EngineState* TryState();
}  // namespace detail

// Where upper layers hang their per-frame work. Engine::Frame runs, in this order:
//   1 Input        input events to the pointer event system
//   2 MainThread   work handed over by other threads (MainThreadWorker)
//   3 Requests     the request routine sends the next blocking request
//   4 (engine)     components: Start for the new ones, then Update
//   5 (engine)     routines, then timers;  Tweens
//   6 Systems      entity systems of the battle
//   7 BattleTick   at most one battle tick
//   8 (engine)     LateUpdate;  Layout;  Render;  (engine) deferred destruction, scene and resource loads
enum class FrameStage { Input, MainThread, Requests, Tweens, Systems, BattleTick, Layout, Render };

// The headless engine kernel: owns the scenes and their objects, the routines and timers, the
// resources and data assets, the frame clock and the frame hooks. One engine at a time, on the
// main thread; the static facades (SceneManager, Resources, Time, Timers, ...) reach it.
class Engine {
 public:
  // Fails with std::logic_error while another engine exists.
  Engine();
  // Destroys every object (their OnDisable and OnDestroy run), then the rest.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine; std::logic_error when there is none.
  static Engine& Instance();
  static Engine* TryInstance();

  // One frame, in the order of FrameStage. Every callback runs in its own guard: an exception is
  // reported (eng::Log) and the frame goes on. Not re-entrant (std::logic_error).
  void Frame();
  // Frames at Time::TargetFrameRate until Quit.
  void Run();
  void Quit() { _quit = true; }
  bool IsQuitting() const { return _quit; }
  bool InFrame() const { return _inFrame; }

  // The platform layer reports the app going to the background and back; a change runs
  // OnApplicationPause on the active components. Frames go on either way.
  void SetApplicationPaused(bool paused);
  bool IsApplicationPaused() const { return _paused; }

  // Hooks of a stage run by ascending order, then in the order they were added. One added during
  // a frame first runs in the next frame's stage; a disposed one no longer runs.
  Subscription AddFrameHook(FrameStage stage, std::function<void()> hook, int order = 0);

 private:
  friend detail::EngineState& detail::State();
  friend detail::EngineState* detail::TryState();

  std::unique_ptr<detail::EngineState> _state;
  bool _inFrame = false;
  bool _quit = false;
  bool _paused = false;
};

}  // namespace eng
