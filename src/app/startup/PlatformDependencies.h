#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/Scheduler.h"
#include "platform/sdk/ServiceLocator.h"

// Whether the platform services can run on this device.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};

// The check the platform services make of what they need on the device, fixing what it can
// before it answers. Main thread only. The default instance answers Available: on this platform
// the services are local stand-ins that need nothing installed.
class PlatformDependencies : public sdk::ServiceLocator<PlatformDependencies> {
 public:
  using Callback = std::function<void(DependencyStatus)>;

  virtual ~PlatformDependencies() = default;
  // `then` runs later, once, on the main thread.
  virtual void CheckAndFixDependenciesAsync(Callback then) = 0;

  static std::string StatusName(DependencyStatus status);
  static std::shared_ptr<PlatformDependencies> MakeDefault();
};

class LocalPlatformDependencies final : public PlatformDependencies {
 public:
  // Null scheduler: Scheduler::MainThread().
  explicit LocalPlatformDependencies(std::shared_ptr<sdk::Scheduler> scheduler = nullptr)
      : _scheduler(std::move(scheduler)) {}

  void CheckAndFixDependenciesAsync(Callback then) override;

 private:
  std::shared_ptr<sdk::Scheduler> _scheduler;
};
