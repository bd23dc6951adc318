/*
 * Plays out one predetermined outcome per ad on a thread that Load starts. Load and Show only
 * advance the phase under the lock; the thread does the waiting and reports the callbacks. A call
 * out of turn reports its failure on the caller's own thread instead. Destroying the ad stops and
 * joins the thread.
 */
#include "platform/sdk/LocalRewardedAds.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

namespace sdk {
namespace {

class LocalRewardedAd final : public RewardedAd {
 public:
  LocalRewardedAd(std::string unitId, RewardedAdCallbacks callbacks, AdOutcome outcome, LocalRewardedAdsOptions options)
      : RewardedAd(std::move(unitId)), _callbacks(std::move(callbacks)), _outcome(outcome), _options(options) {
    // Overrides the scripted outcome, which NextOutcome has already taken off the script by now.
    if (UnitId().empty()) _outcome = AdOutcome::LoadFailure;
  }

  ~LocalRewardedAd() override {
    // Wakes the thread from any wait; once joined no callback can run.
    if (_thread.joinable()) {
      _thread.request_stop();
      _thread.join();
    }
  }

  void Load(const AdRequest&) override {
    {
      std::lock_guard lock(_lock);
      if (_phase == Phase::Idle) {
        _phase = Phase::Loading;
        // Started under the lock: Play begins by taking the same lock, so it cannot go on before
        // _thread is assigned.
        _thread = std::jthread([this](std::stop_token stop) { Play(stop); });
        return;
      }
    }
    if (_callbacks.onFailedToLoad) _callbacks.onFailedToLoad("the ad was loaded already");
  }

  bool IsLoaded() const override { return _loaded.load(); }

  void Show() override {
    {
      std::lock_guard lock(_lock);
      if (_phase == Phase::Loaded) {
        _phase = Phase::Showing;
        _loaded = false;
        _wake.notify_all();
        return;
      }
    }
    if (_callbacks.onFailedToShow) _callbacks.onFailedToShow("the ad is not loaded");
  }

 private:
  // Moves forward only, with either failure going straight to Done. Nothing returns to Idle, so an
  // ad loads and shows at most once.
  enum class Phase { Idle, Loading, Loaded, Showing, Done };

  // The ad's thread. Callbacks run without the lock, so that they may ask IsLoaded or Show.
  void Play(std::stop_token stop) {
    std::unique_lock lock(_lock);
    if (!Pause(lock, stop, _options.loadDelay)) return;
    if (_outcome == AdOutcome::LoadFailure) {
      _phase = Phase::Done;
      lock.unlock();
      if (_callbacks.onFailedToLoad) _callbacks.onFailedToLoad(RewardedAds::LoadFailureMessage);
      return;
    }
    _phase = Phase::Loaded;
    _loaded = true;
    lock.unlock();
    if (_callbacks.onLoaded) _callbacks.onLoaded();

    lock.lock();
    // The predicate is tested before sleeping, so a Show made inside onLoaded, before this wait
    // began, is not lost. False means the ad is being destroyed without having been shown.
    if (!_wake.wait(lock, stop, [this] { return _phase == Phase::Showing; })) return;
    if (_outcome == AdOutcome::ShowFailure) {
      _phase = Phase::Done;
      lock.unlock();
      if (_callbacks.onFailedToShow) _callbacks.onFailedToShow(RewardedAds::ShowFailureMessage);
      return;
    }
    if (!Pause(lock, stop, _options.playDuration)) return;
    _phase = Phase::Done;
    lock.unlock();
    // _outcome does not change after construction, so it can be read without the lock. A reward is
    // reported before the close.
    if (_outcome == AdOutcome::EarnedThenClosed && _callbacks.onUserEarnedReward)
      _callbacks.onUserEarnedReward({"reward", 1});
    if (_callbacks.onClosed) _callbacks.onClosed();
  }

  // Waits out the delay; false when the ad is being destroyed.
  bool Pause(std::unique_lock<std::mutex>& lock, const std::stop_token& stop, std::chrono::milliseconds delay) {
    // The predicate is constantly false so that a spurious wake-up cannot shorten the delay: only
    // the timeout or a stop request ends the wait.
    _wake.wait_for(lock, stop, delay, [] { return false; });
    return !stop.stop_requested();
  }

  const RewardedAdCallbacks _callbacks;
  AdOutcome _outcome;
  const LocalRewardedAdsOptions _options;
  std::mutex _lock;
  std::condition_variable_any _wake;
  Phase _phase = Phase::Idle;  // guarded by _lock
  std::atomic<bool> _loaded{false};
  std::jthread _thread;  // last: it goes first, while what it uses still stands
};

}  // namespace

std::unique_ptr<RewardedAd> LocalRewardedAds::CreateRewardedAd(std::string unitId, RewardedAdCallbacks callbacks) {
  return std::make_unique<LocalRewardedAd>(std::move(unitId), std::move(callbacks), NextOutcome(), _options);
}

}  // namespace sdk
