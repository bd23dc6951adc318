#pragma once

#include <functional>
#include <memory>

namespace sdk {

// Where the platform services run their continuations: later, on the main thread, never inside the
// call that started the work. Post is called on the main thread.
class Scheduler {
 public:
  using Action = std::function<void()>;

  virtual ~Scheduler() = default;
  virtual void Post(Action action) = 0;

  // The frame loop's main-thread step, through MainThreadWorker (made when an engine runs without
  // one). Posting while no engine runs is a programming error: std::logic_error.
  static std::shared_ptr<Scheduler> MainThread();
};

}  // namespace sdk
