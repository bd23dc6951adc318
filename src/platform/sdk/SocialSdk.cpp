/*
 * Supplies the default social SDK, which counts as initialised before its callback is posted, so
 * the callback already finds IsInitialized true.
 */
#include "platform/sdk/SocialSdk.h"

namespace sdk {

NullSocialSdk::NullSocialSdk(std::shared_ptr<Scheduler> scheduler)
    : _scheduler(scheduler ? std::move(scheduler) : Scheduler::MainThread()) {}

void NullSocialSdk::Initialize(std::function<void()> onInitialized) {
  _initialized = true;
  if (onInitialized) _scheduler->Post(std::move(onInitialized));
}

std::shared_ptr<SocialSdk> SocialSdk::MakeDefault() { return std::make_shared<NullSocialSdk>(); }

}  // namespace sdk
