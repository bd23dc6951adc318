/*
 * Holds the ownership of a routine's coroutine frame and the bridge from awaiters to the
 * scheduler.
 */
#include "platform/engine/Routine.h"

#include "platform/engine/detail/RoutineScheduler.h"

namespace eng {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    Reset();
    _handle = other._handle;
    other._handle = nullptr;
  }
  return *this;
}

void Routine::Reset() noexcept {
  if (_handle) {
    Handle handle = _handle;
    // Cleared before destroy, so destructors run by the dying frame find this routine already
    // empty.
    _handle = nullptr;
    handle.destroy();
  }
}

bool Coroutine::IsRunning() const {
  const auto task = _task.lock();
  return task && !task->finished;
}

namespace detail {

void Suspend(Routine::Handle caller, Wait wait) { RoutineScheduler::Suspend(caller, std::move(wait)); }

}  // namespace detail
}  // namespace eng
