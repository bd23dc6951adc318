#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/RewardedAds.h"

namespace sdk {

// Rewarded ads for tests, without threads or delays: the callbacks run on the calling thread.
// Playing on its own (the default), an ad reports its scripted outcome at once: loaded (or the load
// failure) inside Load, the rest inside Show. Held (SetAutoPlay(false)), nothing is reported until
// the test fires a callback. Nothing is reported for an ad that was destroyed.
class FakeRewardedAds final : public RewardedAds {
 public:
  void SetAutoPlay(bool on) { _autoPlay = on; }

  // The ads created so far, in order.
  std::size_t AdCount() const { return _ads.size(); }
  const std::string& UnitId(std::size_t ad) const;
  // The request of the ad's Load; none before.
  const std::optional<AdRequest>& Request(std::size_t ad) const;
  int ShowCount(std::size_t ad) const;
  bool IsAlive(std::size_t ad) const;

  void FireLoaded(std::size_t ad);
  void FireFailedToLoad(std::size_t ad, const std::string& message);
  void FireFailedToShow(std::size_t ad, const std::string& message);
  void FireEarnedReward(std::size_t ad, const AdReward& reward = {"reward", 1});
  void FireClosed(std::size_t ad);

  std::unique_ptr<RewardedAd> CreateRewardedAd(std::string unitId, RewardedAdCallbacks callbacks) override;

  // What an ad and this fake share; the ad marks it dead when it goes.
  struct AdState;

 private:
  std::vector<std::shared_ptr<AdState>> _ads;
  bool _autoPlay = true;
};

}  // namespace sdk
