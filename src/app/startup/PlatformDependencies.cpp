/*
 * Answers the dependency check with Available through a scheduler, and turns status values into
 * text.
 */
#include "app/startup/PlatformDependencies.h"

#include <utility>

std::string PlatformDependencies::StatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the enum, such as one cast from a number.
  return "UnavailableOther";
}

std::shared_ptr<PlatformDependencies> PlatformDependencies::MakeDefault() {
  return std::make_shared<LocalPlatformDependencies>();
}

void LocalPlatformDependencies::CheckAndFixDependenciesAsync(Callback then) {
  // Fetched at the first check, so constructing the object needs no main-thread scheduler yet.
  if (!_scheduler) _scheduler = sdk::Scheduler::MainThread();
  // Posted even though the answer is known, so the callback does not run inside the caller's own
  // call. It holds no pointer to this object.
  _scheduler->Post([then = std::move(then)] {
    if (then) then(DependencyStatus::Available);
  });
}
