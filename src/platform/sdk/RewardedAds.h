#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/ServiceLocator.h"

namespace sdk {

// How a stand-in's ad plays out, by the callbacks it reports:
//   EarnedThenClosed  loaded; after Show: reward earned, closed
//   ClosedOnly        loaded; after Show: closed (the player skipped it)
//   LoadFailure       failed to load
//   ShowFailure       loaded; after Show: failed to show
enum class AdOutcome { EarnedThenClosed, ClosedOnly, LoadFailure, ShowFailure };

struct AdRequest {
  std::vector<std::string> keywords;
  bool tagForChildDirectedTreatment = false;
  std::vector<std::pair<std::string, std::string>> extras;
  std::vector<std::string> testDevices;
};

struct AdReward {
  std::string type;
  double amount = 0;
};

// An ad's five callbacks. They may run on a thread of the ad service: hand their work to the main
// thread (MainThreadWorker::RunAsync) and keep them short, as destroying the ad waits for a running
// one.
struct RewardedAdCallbacks {
  std::function<void()> onLoaded;
  std::function<void(const std::string& message)> onFailedToLoad;
  std::function<void(const std::string& message)> onFailedToShow;
  std::function<void(const AdReward& reward)> onUserEarnedReward;
  std::function<void()> onClosed;
};

// One rewarded video ad: load it, poll IsLoaded, show it once. No callback runs once the ad is
// destroyed. A Load or Show out of turn (a second load, a show before loading) reports its failure
// callback inside the call.
class RewardedAd {
 public:
  explicit RewardedAd(std::string unitId) : _unitId(std::move(unitId)) {}
  virtual ~RewardedAd() = default;
  RewardedAd(const RewardedAd&) = delete;
  RewardedAd& operator=(const RewardedAd&) = delete;

  const std::string& UnitId() const { return _unitId; }
  virtual void Load(const AdRequest& request) = 0;
  // Any thread.
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;

 private:
  std::string _unitId;
};

// The rewarded-advertisement service. Main thread only, but for the callbacks. The default instance
// is LocalRewardedAds.
class RewardedAds : public ServiceLocator<RewardedAds> {
 public:
  virtual ~RewardedAds() = default;

  void Initialize() { _initialized = true; }
  bool IsInitialized() const { return _initialized; }
  // Whether the app pauses while a full-screen ad shows (where the platform pauses apps at all).
  void SetPauseAppWhileFullScreen(bool pause) { _pauseWhileFullScreen = pause; }
  bool PausesAppWhileFullScreen() const { return _pauseWhileFullScreen; }

  virtual std::unique_ptr<RewardedAd> CreateRewardedAd(std::string unitId, RewardedAdCallbacks callbacks) = 0;

  // The stand-ins play these outcomes for the next ads created, in order; ads beyond the script are
  // earned, then closed.
  void ScriptOutcome(AdOutcome outcome);

  static std::shared_ptr<RewardedAds> MakeDefault();

  static constexpr const char* LoadFailureMessage = "no ad is available for this unit";
  static constexpr const char* ShowFailureMessage = "the ad could not be shown";

 protected:
  AdOutcome NextOutcome();

 private:
  std::mutex _scriptLock;
  std::deque<AdOutcome> _script;
  bool _initialized = false;
  bool _pauseWhileFullScreen = false;
};

}  // namespace sdk
