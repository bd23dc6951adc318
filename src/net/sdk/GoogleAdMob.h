#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/singletons/Singleton.h"
#include "platform/engine/Lifetime.h"
#include "platform/engine/Routine.h"

namespace sdk {
class RewardedAd;
}

namespace SDK {

// The devices on which the advertisement service serves test ads.
struct GoogleAdmobTestDevice {
  std::vector<std::string> deviceIds;
};

// Shows one rewarded video ad at a time and tells, through a small task, whether the player earned
// the reward. The one component of its type, placed in the scene (never made by code). Main thread
// only: the ad service's callbacks reach it through MainThreadWorker.
class GoogleAdMob final : public Singleton<GoogleAdMob> {
 public:
  // The failure reasons: localization keys, but for the load failure, which is the formatted text
  // of FailedToLoadKey with the service's message.
  static constexpr std::string_view AlreadyShowingKey = "ADMOB_ALREADY_SHOWING";
  static constexpr std::string_view EmptyAdUnitKey = "ADMOB_EMPTY_ADUNIT";
  static constexpr std::string_view WatchCanceledKey = "ERROR_AdWatchCanceled";
  static constexpr std::string_view FailedToLoadKey = "ERROR_FAILED_TO_LOAD_AD";

  // One ad to show. Reports once: the success callback when the reward was earned, else the failure
  // callback with the reason; googleAdmobEnded follows either.
  class Task {
   public:
    using SuccessCallback = std::function<void()>;
    using FailCallback = std::function<void(const std::string& reason)>;

    explicit Task(std::string unitId) : _unitId(std::move(unitId)) {}
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    const std::string& UnitId() const { return _unitId; }
    // Each replaces the callback set before.
    Task& OnSuccess(SuccessCallback callback);
    Task& OnFail(FailCallback callback);
    bool HasEnded() const { return _ended; }

    void RaiseSuccess();
    void RaiseFail(const std::string& reason);

   private:
    std::string _unitId;
    SuccessCallback _onSuccess;
    FailCallback _onFail;
    bool _ended = false;
  };

  std::shared_ptr<const GoogleAdmobTestDevice> testDeviceIds;

  // Starts showing an ad of that unit from the next frame and returns its task at once, for the
  // caller to chain its callbacks on.
  std::shared_ptr<Task> ShowRewardedAd(std::string unitId);

  // The task being loaded or shown, or null.
  const std::shared_ptr<Task>& CurrentTask() const { return _task; }

 private:
  void Start() override;
  void OnDestroy() override;

  eng::Routine ShowRoutine(std::shared_ptr<Task> task);
  void RequestAd(const std::shared_ptr<Task>& task);
  // The four callbacks that end a task, on the main thread. Each acts only on the task whose ad
  // reported, and only while it is the current one.
  void OnAdFailed(const std::shared_ptr<Task>& task, const std::string& message);
  void OnUserEarnedReward(const std::shared_ptr<Task>& task);
  void OnAdClosed(const std::shared_ptr<Task>& task);
  std::shared_ptr<Task> TakeTask(const std::shared_ptr<Task>& task);

  std::shared_ptr<Task> _task;
  std::unique_ptr<sdk::RewardedAd> _rewardedAd;
  eng::LifetimeSource _lifetime;
};

}  // namespace SDK
