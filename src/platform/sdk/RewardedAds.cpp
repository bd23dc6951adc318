/*
 * Hands out scripted outcomes first in, first out, under a lock; scripting LoadFailure then
 * ClosedOnly gives the next two calls those, and later ones EarnedThenClosed.
 */
#include "platform/sdk/RewardedAds.h"

#include "platform/sdk/LocalRewardedAds.h"

namespace sdk {

void RewardedAds::ScriptOutcome(AdOutcome outcome) {
  std::lock_guard lock(_scriptLock);
  _script.push_back(outcome);
}

AdOutcome RewardedAds::NextOutcome() {
  std::lock_guard lock(_scriptLock);
  if (_script.empty()) return AdOutcome::EarnedThenClosed;
  const AdOutcome outcome = _script.front();
  _script.pop_front();
  return outcome;
}

std::shared_ptr<RewardedAds> RewardedAds::MakeDefault() { return std::make_shared<LocalRewardedAds>(); }

}  // namespace sdk
