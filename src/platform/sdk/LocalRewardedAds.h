#pragma once

#include <chrono>

#include "platform/sdk/RewardedAds.h"

namespace sdk {

struct LocalRewardedAdsOptions {
  std::chrono::milliseconds loadDelay{500};
  std::chrono::milliseconds playDuration{2000};
};

// Rewarded ads on this machine alone: each ad "loads" after a delay and "plays" for a while on a
// thread of its own, which reports the callbacks of its outcome (AdOutcome). An empty unit id has no
// ad to load.
class LocalRewardedAds final : public RewardedAds {
 public:
  explicit LocalRewardedAds(LocalRewardedAdsOptions options = {}) : _options(options) {}

  std::unique_ptr<RewardedAd> CreateRewardedAd(std::string unitId, RewardedAdCallbacks callbacks) override;

 private:
  LocalRewardedAdsOptions _options;
};

}  // namespace sdk
