#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Subscription.h"

// Hands work from other threads (the socket transport, advertisement callbacks, balance-data
// loads) to the main thread: actions queued from any thread run once per frame, in the frame
// loop's main-thread step, in the order they were handed over.
class MainThreadWorker final : public eng::Component {
 public:
  using Action = std::function<void()>;

  // Main thread. Makes the one worker (on an object "MainThreadWorker" kept across scene
  // loads) unless it exists.
  static void Initialize();
  // The worker, or null before Initialize and after its object is destroyed.
  static MainThreadWorker* Instance();
  // Any thread. Queues action for the next frame; without a worker it is dropped. Never runs the
  // action itself, also when called on the main thread.
  static void RunAsync(Action action);

  ~MainThreadWorker() override;

 protected:
  void OnDestroy() override;

 private:
  // Runs the batch taken from the queue, each action in its own guard: an exception is dropped
  // and the next action runs. Actions queued meanwhile wait for the next frame.
  void RunPending();

  static std::mutex _lock;
  static MainThreadWorker* _live;  // guarded by _lock
  static eng::Handle<MainThreadWorker> _instance;

  std::vector<Action> _tasks;  // guarded by _lock
  std::vector<Action> _tempTasks;
  eng::Subscription _frameHook;
};
