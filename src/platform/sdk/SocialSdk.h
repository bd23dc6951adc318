#pragma once

#include <functional>
#include <memory>

#include "platform/sdk/Scheduler.h"
#include "platform/sdk/ServiceLocator.h"

namespace sdk {

// The social SDK, only initialised and told of app activations at start-up. Main thread only. The
// default instance is NullSocialSdk.
class SocialSdk : public ServiceLocator<SocialSdk> {
 public:
  virtual ~SocialSdk() = default;

  virtual bool IsInitialized() const = 0;
  // onInitialized runs once, later, on the main thread, however the initialisation ended: ask
  // IsInitialized.
  virtual void Initialize(std::function<void()> onInitialized) = 0;
  virtual void ActivateApp() = 0;

  static std::shared_ptr<SocialSdk> MakeDefault();
};

// A social SDK that initialises at once and talks to no one.
class NullSocialSdk final : public SocialSdk {
 public:
  // Null: Scheduler::MainThread().
  explicit NullSocialSdk(std::shared_ptr<Scheduler> scheduler = nullptr);

  bool IsInitialized() const override { return _initialized; }
  void Initialize(std::function<void()> onInitialized) override;
  void ActivateApp() override { ++_activations; }
  int Activations() const { return _activations; }

 private:
  std::shared_ptr<Scheduler> _scheduler;
  bool _initialized = false;
  int _activations = 0;
};

}  // namespace sdk
