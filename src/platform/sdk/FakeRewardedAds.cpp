/*
 * Plays rewarded ads from memory. CreateRewardedAd builds one AdState per ad and shares it between
 * the ad handed out and the fake's own list, so a test can still query an ad by index after the ad
 * is gone. Load and Show drive the state and run the callbacks directly on the caller's stack; the
 * Fire methods run the same callbacks on the test's demand. The index accessors go through at(),
 * which throws std::out_of_range for an index that was not created.
 */
#include "platform/sdk/FakeRewardedAds.h"

namespace sdk {

struct FakeRewardedAds::AdState {
  std::string unitId;
  RewardedAdCallbacks callbacks;
  AdOutcome outcome = AdOutcome::EarnedThenClosed;
  bool autoPlay = true;
  std::optional<AdRequest> request;
  // Set by a successful Load or by FireLoaded, and spent by the next Show.
  bool loaded = false;
  int shows = 0;
  bool alive = true;
};

namespace {

using AdState = FakeRewardedAds::AdState;

class FakeRewardedAd final : public RewardedAd {
 public:
  // The base class is initialized before _state, so the unit id is read before the pointer is
  // moved from.
  explicit FakeRewardedAd(std::shared_ptr<AdState> state) : RewardedAd(state->unitId), _state(std::move(state)) {}
  ~FakeRewardedAd() override { _state->alive = false; }

  void Load(const AdRequest& request) override {
    AdState& ad = *_state;
    // The request doubles as the mark that Load has run, so a second Load is refused even after a
    // failed one.
    if (ad.request) {
      if (ad.callbacks.onFailedToLoad) ad.callbacks.onFailedToLoad("the ad was loaded already");
      return;
    }
    ad.request = request;
    // A held ad stops here with its request recorded; FireLoaded later makes it showable.
    if (!ad.autoPlay) return;
    if (ad.outcome == AdOutcome::LoadFailure) {
      if (ad.callbacks.onFailedToLoad) ad.callbacks.onFailedToLoad(RewardedAds::LoadFailureMessage);
      return;
    }
    ad.loaded = true;
    if (ad.callbacks.onLoaded) ad.callbacks.onLoaded();
  }

  bool IsLoaded() const override { return _state->loaded; }

  void Show() override {
    AdState& ad = *_state;
    ++ad.shows;
    if (!ad.loaded) {
      if (ad.callbacks.onFailedToShow) ad.callbacks.onFailedToShow("the ad is not loaded");
      return;
    }
    // Cleared before the callbacks run, so a second Show, even from inside one of them, reports
    // that the ad is not loaded.
    ad.loaded = false;
    if (!ad.autoPlay) return;
    switch (ad.outcome) {
      case AdOutcome::ShowFailure:
        if (ad.callbacks.onFailedToShow) ad.callbacks.onFailedToShow(RewardedAds::ShowFailureMessage);
        return;
      case AdOutcome::EarnedThenClosed:
        if (ad.callbacks.onUserEarnedReward) ad.callbacks.onUserEarnedReward({"reward", 1});
        [[fallthrough]];
      case AdOutcome::ClosedOnly:
        if (ad.callbacks.onClosed) ad.callbacks.onClosed();
        return;
      // Load leaves such an ad unloaded, so Show gets here only after FireLoaded, and then reports
      // nothing.
      case AdOutcome::LoadFailure:
        return;
    }
  }

 private:
  std::shared_ptr<AdState> _state;
};

}  // namespace

std::unique_ptr<RewardedAd> FakeRewardedAds::CreateRewardedAd(std::string unitId, RewardedAdCallbacks callbacks) {
  auto state = std::make_shared<AdState>();
  state->unitId = std::move(unitId);
  state->callbacks = std::move(callbacks);
  // Outcome and auto-play are fixed at creation: a later SetAutoPlay changes new ads, not this
  // one.
  state->outcome = NextOutcome();
  state->autoPlay = _autoPlay;
  _ads.push_back(state);
  return std::make_unique<FakeRewardedAd>(std::move(state));
}

const std::string& FakeRewardedAds::UnitId(std::size_t ad) const { return _ads.at(ad)->unitId; }
const std::optional<AdRequest>& FakeRewardedAds::Request(std::size_t ad) const { return _ads.at(ad)->request; }
int FakeRewardedAds::ShowCount(std::size_t ad) const { return _ads.at(ad)->shows; }
bool FakeRewardedAds::IsAlive(std::size_t ad) const { return _ads.at(ad)->alive; }

void FakeRewardedAds::FireLoaded(std::size_t ad) {
  AdState& state = *_ads.at(ad);
  // The state outlives the ad, so the flag set by the ad's destructor is what keeps callbacks from
  // running after it.
  if (!state.alive) return;
  state.loaded = true;
  if (state.callbacks.onLoaded) state.callbacks.onLoaded();
}

void FakeRewardedAds::FireFailedToLoad(std::size_t ad, const std::string& message) {
  AdState& state = *_ads.at(ad);
  if (state.alive && state.callbacks.onFailedToLoad) state.callbacks.onFailedToLoad(message);
}

void FakeRewardedAds::FireFailedToShow(std::size_t ad, const std::string& message) {
  AdState& state = *_ads.at(ad);
  if (state.alive && state.callbacks.onFailedToShow) state.callbacks.onFailedToShow(message);
}

void FakeRewardedAds::FireEarnedReward(std::size_t ad, const AdReward& reward) {
  AdState& state = *_ads.at(ad);
  if (state.alive && state.callbacks.onUserEarnedReward) state.callbacks.onUserEarnedReward(reward);
}

void FakeRewardedAds::FireClosed(std::size_t ad) {
  AdState& state = *_ads.at(ad);
  if (state.alive && state.callbacks.onClosed) state.callbacks.onClosed();
}

}  // namespace sdk
