/*
 * Runs one rewarded ad from request to result. ShowRewardedAd hands out a Task and starts
 * ShowRoutine, which claims _task, requests the ad and polls each frame until it can be shown. The
 * ad's callbacks are passed to the main thread, where the first one that ends the current task
 * clears _task and reports success or failure. Later callbacks for the same ad then find nothing
 * to end.
 */
#include "net/sdk/GoogleAdMob.h"

#include <exception>
#include <utility>

#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "platform/engine/MainThreadWorker.h"
#include "platform/sdk/RewardedAds.h"

namespace SDK {
namespace {

std::string FailedToLoadText(const std::string& message) {
  const Localization& localization = Localization::Current();
  // GetFormat can throw when the localized text doesn't fit its one argument; the failure must
  // still reach the caller.
  try {
    return localization.GetFormat(GoogleAdMob::FailedToLoadKey, message);
  } catch (const std::exception&) {
    // A text that asks for more than the message still tells what happened.
    return localization.Get(GoogleAdMob::FailedToLoadKey) + "\n" + message;
  }
}

}  // namespace

GoogleAdMob::Task& GoogleAdMob::Task::OnSuccess(SuccessCallback callback) {
  _onSuccess = std::move(callback);
  return *this;
}

GoogleAdMob::Task& GoogleAdMob::Task::OnFail(FailCallback callback) {
  _onFail = std::move(callback);
  return *this;
}

void GoogleAdMob::Task::RaiseSuccess() {
  // The first report wins. The flag is set before the callback runs, so a report made from inside
  // the callback is ignored too.
  if (std::exchange(_ended, true)) return;
  _onFail = {};
  // The callback is moved out of the task before it runs, so whatever it captured is released once
  // it returns, even if the task lives on.
  if (const SuccessCallback callback = std::exchange(_onSuccess, {})) callback();
  EventBus::Instance().googleAdmobEnded.Raise();
}

void GoogleAdMob::Task::RaiseFail(const std::string& reason) {
  if (std::exchange(_ended, true)) return;
  _onSuccess = {};
  if (const FailCallback callback = std::exchange(_onFail, {})) callback(reason);
  EventBus::Instance().googleAdmobEnded.Raise();
}

void GoogleAdMob::Start() {
  sdk::RewardedAds& ads = sdk::RewardedAds::Current();
  ads.SetPauseAppWhileFullScreen(true);
  ads.Initialize();
}

void GoogleAdMob::OnDestroy() {
  // Steps already queued on the main thread hold a raw pointer to this component; ending the
  // lifetime makes them skip it.
  _lifetime.End();
  _rewardedAd.reset();
}

std::shared_ptr<GoogleAdMob::Task> GoogleAdMob::ShowRewardedAd(std::string unitId) {
  auto task = std::make_shared<Task>(std::move(unitId));
  StartCoroutine(ShowRoutine(task));
  return task;
}

eng::Routine GoogleAdMob::ShowRoutine(std::shared_ptr<Task> task) {
  // The wait lets the caller set its callbacks on the returned task before even the immediate
  // failures below are reported.
  co_await eng::NextFrame();
  // Checked after the wait: of two calls made in one frame, the routine that resumes first takes
  // _task and the other fails here.
  if (_task) {
    task->RaiseFail(std::string(AlreadyShowingKey));
    co_return;
  }
  if (task->UnitId().empty()) {
    task->RaiseFail(std::string(EmptyAdUnitKey));
    co_return;
  }
  // Set before the event and the request, because TakeTask accepts only the current task and
  // listeners may read CurrentTask.
  _task = task;
  EventBus::Instance().googleAdmobStarted.Raise();
  RequestAd(task);
  // No time-out: the ad's callbacks end the task, and with it the polling.
  while (_task == task) {
    if (_rewardedAd && _rewardedAd->IsLoaded()) {
      _rewardedAd->Show();
      co_return;
    }
    co_await eng::NextFrame();
  }
}

void GoogleAdMob::RequestAd(const std::shared_ptr<Task>& task) {
  // The callbacks come on the service's thread: they only hand over to the main thread, where they
  // find out whether this component and the task are still there.
  using Step = std::function<void(GoogleAdMob&)>;
  auto handOver = [token = _lifetime.Token(), self = this](Step step) {
    MainThreadWorker::RunAsync([token, self, step = std::move(step)] {
      if (token.IsAlive()) step(*self);
    });
  };
  sdk::RewardedAdCallbacks callbacks;
  // Does nothing, as ShowRoutine polls IsLoaded instead.
  callbacks.onLoaded = [] {};
  callbacks.onFailedToLoad = [handOver, task](const std::string& message) {
    handOver([task, message](GoogleAdMob& self) { self.OnAdFailed(task, message); });
  };
  callbacks.onFailedToShow = [handOver, task](const std::string& message) {
    handOver([task, message](GoogleAdMob& self) { self.OnAdFailed(task, message); });
  };
  callbacks.onUserEarnedReward = [handOver, task](const sdk::AdReward&) {
    handOver([task](GoogleAdMob& self) { self.OnUserEarnedReward(task); });
  };
  callbacks.onClosed = [handOver, task] { handOver([task](GoogleAdMob& self) { self.OnAdClosed(task); }); };

  sdk::AdRequest request;
  request.keywords = {"game"};
  request.tagForChildDirectedTreatment = false;
  request.extras = {{"color_bg", "9B30FF"}};
  request.testDevices = {"SIMULATOR"};
  if (testDeviceIds) {
    request.testDevices.insert(request.testDevices.end(), testDeviceIds->deviceIds.begin(),
                               testDeviceIds->deviceIds.end());
  }
  // The previous ad object is kept until this assignment replaces it, or until OnDestroy.
  _rewardedAd = sdk::RewardedAds::Current().CreateRewardedAd(task->UnitId(), std::move(callbacks));
  _rewardedAd->Load(request);
}

std::shared_ptr<GoogleAdMob::Task> GoogleAdMob::TakeTask(const std::shared_ptr<Task>& task) {
  // A late callback from an earlier ad carries its own task, which no longer matches.
  if (!_task || _task != task) return nullptr;
  // Cleared before the task reports, so that its callback may show the next ad.
  return std::exchange(_task, nullptr);
}

void GoogleAdMob::OnAdFailed(const std::shared_ptr<Task>& task, const std::string& message) {
  if (const auto ended = TakeTask(task)) ended->RaiseFail(FailedToLoadText(message));
}

void GoogleAdMob::OnUserEarnedReward(const std::shared_ptr<Task>& task) {
  if (const auto ended = TakeTask(task)) ended->RaiseSuccess();
}

void GoogleAdMob::OnAdClosed(const std::shared_ptr<Task>& task) {
  // Closing counts as canceled only if no reward came first; after a reward, TakeTask returns null
  // and the success stands.
  if (const auto ended = TakeTask(task)) ended->RaiseFail(std::string(WatchCanceledKey));
}

}  // namespace SDK
