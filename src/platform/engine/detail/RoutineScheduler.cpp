/*
 * Drives component routines through a cycle of Resume and Suspend. Start runs a routine at once up
 * to its first wait, Suspend stores the waiting frame and its condition in the task, and Step asks
 * Ready and resumes from that frame. Finish ends a task and destroys its frames, but the task
 * stays in _tasks until the end of Step, so references held further up the call stack remain
 * valid.
 */
#include "platform/engine/detail/RoutineScheduler.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/engine/Component.h"
#include "platform/engine/Time.h"
#include "platform/engine/detail/Report.h"

namespace eng::detail {
namespace {

std::string RoutineName(const RoutineTask& task) {
  // The owner may be gone already, so its pointer is followed only while the token holds.
  if (!task.ownerAlive) return "routine";
  return "routine of " + TypeName(typeid(*task.owner)) + " on \"" + task.owner->Name() + "\"";
}

}  // namespace

RoutineScheduler::~RoutineScheduler() {
  // Frames still suspended die here; their owners are gone already.
  for (auto& task : _tasks) {
    task->finished = true;
    task->routine = Routine();
  }
}

Coroutine RoutineScheduler::Start(Component& owner, Routine routine) {
  if (!routine.IsValid()) return {};
  if (!owner.IsActiveAndEnabled()) {
    Log::Warning("routine not started: " + TypeName(typeid(owner)) + " on \"" + owner.Name() +
                 "\" is not active and enabled");
    return {};
  }
  auto task = std::make_shared<RoutineTask>();
  task->owner = &owner;
  task->ownerAlive = owner.Lifetime();
  task->routine = std::move(routine);
  // Suspend finds the task through the promise, so this must be set before the first Resume.
  task->routine._handle.promise().task = task.get();
  task->resumePoint = task->routine._handle;
  _tasks.push_back(task);
  // Counted before Resume, because a routine that ends without waiting is finished, and counted
  // down, inside that call.
  ++owner._routineCount;
  Resume(*task);
  return Coroutine(task);
}

void RoutineScheduler::Stop(Component& owner, const Coroutine& coroutine) {
  const auto task = coroutine._task.lock();
  if (!task || task->finished || task->owner != &owner) return;
  if (task->running) {
    // A frame that is executing cannot be destroyed; Resume finishes the task once control comes
    // back.
    task->stopRequested = true;
  } else {
    Finish(*task);
  }
}

void RoutineScheduler::StopAll(Component& owner) {
  if (owner._routineCount == 0) return;
  // Finishing runs the frames' destructors, which may start routines: go by index.
  for (std::size_t i = 0; i < _tasks.size(); ++i) {
    const std::shared_ptr<RoutineTask> task = _tasks[i];
    if (task->owner != &owner || task->finished) continue;
    if (task->running) {
      task->stopRequested = true;
    } else {
      Finish(*task);
    }
  }
}

void RoutineScheduler::Step() {
  // The count is fixed up front: routines started during the loop have already run to their first
  // wait and are first looked at in the next Step.
  const std::size_t count = _tasks.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Tasks are freed only below, after the loop: routines that start others leave this one be.
    RoutineTask& task = *_tasks[i];
    if (task.finished || task.running || !task.resumePoint) continue;
    if (Ready(task)) Resume(task);
  }
  std::erase_if(_tasks, [](const auto& task) { return task->finished; });
}

std::size_t RoutineScheduler::RunningCount() const {
  return static_cast<std::size_t>(
      std::count_if(_tasks.begin(), _tasks.end(), [](const auto& task) { return !task->finished; }));
}

void RoutineScheduler::Resume(RoutineTask& task) {
  const std::coroutine_handle<> point = task.resumePoint;
  // Cleared first, so that a value after the resume proves that Suspend was called again.
  task.resumePoint = nullptr;
  task.running = true;
  point.resume();  // exceptions stay inside: promise_type keeps them
  task.running = false;

  const Routine::Handle top = task.routine._handle;
  if (top.done()) {
    if (top.promise().error) {
      try {
        std::rethrow_exception(top.promise().error);
      } catch (...) {
        ReportCurrentException(RoutineName(task));
      }
    }
    Finish(task);
  } else if (task.stopRequested || !task.resumePoint) {
    // Stopped from inside, or suspended on something that is not one of ours: it cannot go on.
    Finish(task);
  }
}

void RoutineScheduler::Finish(RoutineTask& task) {
  if (task.finished) return;
  // Set before the frames die, because their destructors may call Stop or StopAll, which then pass
  // this task by.
  task.finished = true;
  task.resumePoint = nullptr;
  if (task.ownerAlive) --task.owner->_routineCount;
  // Moved into a local so that the frames are destroyed on return, after the task's own fields are
  // settled.
  Routine frames = std::move(task.routine);
}

bool RoutineScheduler::Ready(RoutineTask& task) {
  if (!task.ownerAlive) {
    Finish(task);
    return false;
  }
  // Holds for every kind of wait, so even a wait of 0 seconds lasts until the next frame.
  if (Time::FrameCount() < task.earliestFrame) return false;
  switch (task.wait.kind) {
    case Wait::Kind::NextFrame: return true;
    case Wait::Kind::ScaledTime: return Time::GameTime() >= task.until;
    case Wait::Kind::RealTime: return Time::UnscaledTime() >= task.until;
    case Wait::Kind::RoutineEnd: {
      const auto other = task.wait.other.lock();
      // An expired handle means that the other routine's task has been freed, which counts as
      // ended.
      return !other || other->finished;
    }
    case Wait::Kind::Condition: {
      bool met = false;
      // Guarded swallows an exception, so this flag stays true only if the condition threw. The
      // routine is then ended rather than asking, and reporting, again each frame.
      bool failed = true;
      Guarded([&task] { return "wait condition of the " + RoutineName(task); }, [&] {
        // wait.until is the result waited for: true waits until the condition holds, false waits
        // while it holds.
        met = static_cast<bool>(task.wait.condition()) == task.wait.until;
        failed = false;
      });
      if (failed) Finish(task);
      return met;
    }
  }
  return false;
}

// All checks come before the first write, so a refused wait leaves the task as it was and the
// exception goes to the caller.
void RoutineScheduler::Suspend(Routine::Handle caller, Wait wait) {
  RoutineTask* task = caller.promise().task;
  if (!task) throw std::logic_error("a routine waits outside StartCoroutine");
  if ((wait.kind == Wait::Kind::ScaledTime || wait.kind == Wait::Kind::RealTime) && std::isnan(wait.seconds)) {
    throw std::invalid_argument("a routine waits a number of seconds that is not a number");
  }
  if (wait.kind == Wait::Kind::Condition && !wait.condition) {
    throw std::invalid_argument("a routine waits on an empty condition");
  }
  task->earliestFrame = Time::FrameCount() + 1;
  // The deadline is absolute: 0.5 seconds asked at game time 10.0 gives 10.5, so with frames at
  // 10.3 and 10.6 the routine resumes at 10.6.
  if (wait.kind == Wait::Kind::ScaledTime) task->until = Time::GameTime() + wait.seconds;
  if (wait.kind == Wait::Kind::RealTime) task->until = Time::UnscaledTime() + wait.seconds;
  task->wait = std::move(wait);
  task->resumePoint = caller;
}

}  // namespace eng::detail
