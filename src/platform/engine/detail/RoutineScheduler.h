#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

namespace eng {
class Component;
}

namespace eng::detail {

struct RoutineTask {
  Component* owner = nullptr;
  LifetimeToken ownerAlive;
  Routine routine;                     // the outermost frame; owns the nested ones
  std::coroutine_handle<> resumePoint;  // the innermost frame, suspended on wait
  Wait wait;
  std::int64_t earliestFrame = 0;
  double until = 0.0;
  bool running = false;
  bool finished = false;
  bool stopRequested = false;
};

// Runs the routines: starts them, resumes the ready ones once per frame, stops them.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  Coroutine Start(Component& owner, Routine routine);
  void Stop(Component& owner, const Coroutine& coroutine);
  void StopAll(Component& owner);
  // Resumes every routine whose wait is over, in the order they were started.
  void Step();
  std::size_t RunningCount() const;

  static void Suspend(Routine::Handle caller, Wait wait);

 private:
  void Resume(RoutineTask& task);
  void Finish(RoutineTask& task);
  bool Ready(RoutineTask& task);

  std::vector<std::shared_ptr<RoutineTask>> _tasks;
};

}  // namespace eng::detail
