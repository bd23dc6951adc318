/*
 * Runs two rewarded-ad services through the same table of outcomes: the local one reports on a
 * thread of its own after set delays, the fake one inside the calls. AdLog gathers the callbacks
 * of either. With the threaded ads a test waits for the expected number of entries and destroys
 * the ad before comparing, so that a surplus callback cannot slip in after the check.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/engine/MainThreadWorker.h"
#include "platform/engine/testing/EngineHarness.h"
#include "platform/sdk/FakeRewardedAds.h"
#include "platform/sdk/LocalRewardedAds.h"

namespace {

using sdk::AdOutcome;
using sdk::RewardedAds;
using testing::ElementsAre;
using testing::ElementsAreArray;

// Every callback an ad reported, in order, with the thread it came on.
class AdLog {
 public:
  // The callbacks point at this log and may run on another thread, so the log must outlive the ad.
  // The tests declare the log first, which destroys the ad before it.
  sdk::RewardedAdCallbacks Callbacks() {
    return {[this] { Add("loaded"); }, [this](const std::string& m) { Add("failed to load: " + m); },
            [this](const std::string& m) { Add("failed to show: " + m); },
            [this](const sdk::AdReward&) { Add("earned"); }, [this] { Add("closed"); }};
  }
  // Waits for the ad's thread to report `count` callbacks; a generous bound turns a stuck ad into
  // a failure instead of a hang.
  bool WaitFor(std::size_t count) {
    std::unique_lock lock(_lock);
    // The condition is tested under the lock before and after each wait, so entries that came
    // before the call count and spurious wakeups do no harm.
    return _changed.wait_for(lock, std::chrono::seconds(10), [&] { return _entries.size() >= count; });
  }
  std::vector<std::string> Entries() {
    std::lock_guard lock(_lock);
    // Hands back a copy, since a reference would be read after the lock is gone while the ad's
    // thread may still append.
    return _entries;
  }
  bool AnyOn(std::thread::id thread) {
    std::lock_guard lock(_lock);
    return std::find(_threads.begin(), _threads.end(), thread) != _threads.end();
  }

 private:
  void Add(std::string entry) {
    std::lock_guard lock(_lock);
    _entries.push_back(std::move(entry));
    // Add runs on whichever thread reports, so this records the caller. Both vectors grow under
    // one lock and keep matching positions.
    _threads.push_back(std::this_thread::get_id());
    _changed.notify_all();
  }

  std::mutex _lock;
  std::condition_variable _changed;
  std::vector<std::string> _entries;
  std::vector<std::thread::id> _threads;
};

const std::string kLoadFailure = std::string("failed to load: ") + RewardedAds::LoadFailureMessage;
const std::string kShowFailure = std::string("failed to show: ") + RewardedAds::ShowFailureMessage;

// Stands after the two message strings because it copies them when it is initialized, and globals
// in one source file are initialized in order. The length of each list is also the number of
// callbacks the threaded test waits for.
const struct {
  AdOutcome outcome;
  std::vector<std::string> reported;
} kOutcomes[] = {
    {AdOutcome::EarnedThenClosed, {"loaded", "earned", "closed"}},
    {AdOutcome::ClosedOnly, {"loaded", "closed"}},
    {AdOutcome::LoadFailure, {kLoadFailure}},
    {AdOutcome::ShowFailure, {"loaded", kShowFailure}},
};

// The first delay is for loading and the second for playing.
sdk::LocalRewardedAdsOptions Quick() { return {std::chrono::milliseconds(1), std::chrono::milliseconds(1)}; }

TEST(LocalRewardedAds, PlaysEachOutcomeOnItsOwnThread) {
  sdk::LocalRewardedAds ads(Quick());
  // Outcomes are queued up front and used up one per created ad, so the second loop must go
  // through the rows in the same order.
  for (const auto& row : kOutcomes) ads.ScriptOutcome(row.outcome);
  for (const auto& row : kOutcomes) {
    AdLog log;
    auto ad = ads.CreateRewardedAd("unit", log.Callbacks());
    EXPECT_FALSE(ad->IsLoaded());
    ad->Load({});
    // The first callback is either "loaded" or the load failure, so one entry is enough to know
    // how loading ended.
    ASSERT_TRUE(log.WaitFor(1));
    if (row.outcome != AdOutcome::LoadFailure) {
      EXPECT_TRUE(ad->IsLoaded());
      ad->Show();
      EXPECT_FALSE(ad->IsLoaded()) << "an ad shows once";
    }
    ASSERT_TRUE(log.WaitFor(row.reported.size()));
    ad.reset();  // joins its thread: nothing more can come
    EXPECT_THAT(log.Entries(), ElementsAreArray(row.reported)) << static_cast<int>(row.outcome);
    EXPECT_FALSE(log.AnyOn(std::this_thread::get_id())) << "callbacks come on the service's thread";
  }
}

TEST(LocalRewardedAds, UnscriptedAdsAreEarnedAndAnEmptyUnitHasNone) {
  sdk::LocalRewardedAds ads(Quick());
  AdLog earned, empty;
  auto ad = ads.CreateRewardedAd("unit", earned.Callbacks());
  auto noUnit = ads.CreateRewardedAd("", empty.Callbacks());
  ad->Load({});
  noUnit->Load({});
  ASSERT_TRUE(earned.WaitFor(1));
  ad->Show();
  ASSERT_TRUE(earned.WaitFor(3));
  ASSERT_TRUE(empty.WaitFor(1));
  ad.reset();
  noUnit.reset();
  EXPECT_THAT(earned.Entries(), ElementsAre("loaded", "earned", "closed"));
  EXPECT_THAT(empty.Entries(), ElementsAre(kLoadFailure));
}

TEST(LocalRewardedAds, ADestroyedAdReportsNothingMore) {
  // Loading is quick but playing takes an hour, so the ad is sure to be still playing when it is
  // destroyed.
  sdk::LocalRewardedAds ads({std::chrono::milliseconds(1), std::chrono::hours(1)});
  AdLog log;
  auto ad = ads.CreateRewardedAd("unit", log.Callbacks());
  ad->Load({});
  ASSERT_TRUE(log.WaitFor(1));
  ad->Show();
  ad.reset();  // mid-play: returns at once instead of after the hour
  EXPECT_THAT(log.Entries(), ElementsAre("loaded"));

  AdLog loading;
  // The service is a temporary and is gone by the end of this statement, so the ad must be able to
  // load and shut down without it.
  auto slow = sdk::LocalRewardedAds({std::chrono::hours(1), std::chrono::hours(1)})
                  .CreateRewardedAd("unit", loading.Callbacks());
  slow->Load({});
  slow.reset();
  EXPECT_TRUE(loading.Entries().empty());
}

TEST(LocalRewardedAds, CallsOutOfTurnFailInsideTheCall) {
  // An hour of loading keeps the ad unready for the whole test. Show before Load, a second Load
  // and Show while loading each fail at once, while the first Load stays silent, which makes three
  // entries that can be read without waiting.
  sdk::LocalRewardedAds ads({std::chrono::hours(1), std::chrono::hours(1)});
  AdLog log;
  auto ad = ads.CreateRewardedAd("unit", log.Callbacks());
  ad->Show();
  ad->Load({});
  ad->Load({});
  ad->Show();
  EXPECT_THAT(log.Entries(),
              ElementsAre("failed to show: the ad is not loaded", "failed to load: the ad was loaded already",
                          "failed to show: the ad is not loaded"));
}

TEST(LocalRewardedAds, CallbacksHandedToTheMainThreadWorkerRunInAFrame) {
  eng::EngineHarness harness;
  // Sets the worker up on this thread before the ad's thread can hand anything to it.
  MainThreadWorker::Initialize();
  sdk::LocalRewardedAds ads(Quick());
  std::vector<std::string> onMain;  // main thread only
  // Builds a callback in two layers: the outer runs on the ad's thread and only queues, the inner
  // runs in a frame and is the only one to touch the vector, which therefore needs no lock. The
  // text is captured by copy because the parameter ends with this call.
  const auto hand = [&](std::string what) {
    return [&onMain, what] { MainThreadWorker::RunAsync([&onMain, what] { onMain.push_back(what); }); };
  };
  auto ad = ads.CreateRewardedAd(
      "unit", {hand("loaded"), nullptr, nullptr, [f = hand("earned")](const sdk::AdReward&) { f(); }, hand("closed")});
  ad->Load({});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool shown = false;
  // Stepping the harness is what runs the queued entries, so blocking here without it would never
  // see them. The deadline turns a lost callback into a failed comparison.
  while (onMain.size() < 3 && std::chrono::steady_clock::now() < deadline) {
    harness.Step();
    if (!shown && ad->IsLoaded()) {  // polled once a frame, as the show routine does
      ad->Show();
      shown = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_THAT(onMain, ElementsAre("loaded", "earned", "closed"));
}

TEST(FakeRewardedAds, PlaysEachOutcomeAtOnce) {
  sdk::FakeRewardedAds ads;
  for (const auto& row : kOutcomes) ads.ScriptOutcome(row.outcome);
  for (std::size_t i = 0; i < std::size(kOutcomes); ++i) {
    AdLog log;
    auto ad = ads.CreateRewardedAd("unit-" + std::to_string(i), log.Callbacks());
    ad->Load({{"game"}, false, {{"color_bg", "9B30FF"}}, {"SIMULATOR"}});
    // The fake has already reported by the time Load returns, so no wait is needed, and a failed
    // load skips Show.
    if (ad->IsLoaded()) ad->Show();
    EXPECT_THAT(log.Entries(), ElementsAreArray(kOutcomes[i].reported)) << i;
  }
  EXPECT_EQ(ads.AdCount(), std::size(kOutcomes));
  // Ads are numbered from zero in order of creation, and their records can still be read after the
  // ads themselves are destroyed.
  EXPECT_EQ(ads.UnitId(1), "unit-1");
  ASSERT_TRUE(ads.Request(0));
  EXPECT_THAT(ads.Request(0)->keywords, ElementsAre("game"));
  EXPECT_THAT(ads.Request(0)->testDevices, ElementsAre("SIMULATOR"));
  EXPECT_EQ(ads.ShowCount(2), 0) << "a failed load is never shown";
  EXPECT_FALSE(ads.IsAlive(0));
}

TEST(FakeRewardedAds, AHeldAdReportsOnlyWhatTheTestFiresWhileItLives) {
  sdk::FakeRewardedAds ads;
  // With automatic play off, Load and Show only record the call and the test decides when each
  // callback fires.
  ads.SetAutoPlay(false);
  AdLog log;
  auto ad = ads.CreateRewardedAd("unit", log.Callbacks());
  ad->Load({});
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_FALSE(ad->IsLoaded());
  ads.FireLoaded(0);
  EXPECT_TRUE(ad->IsLoaded());
  ad->Show();
  ads.FireEarnedReward(0);
  ads.FireClosed(0);
  ad.reset();
  // Firing at a destroyed ad must be dropped: its callbacks may point at objects that are gone.
  ads.FireClosed(0);
  ads.FireFailedToShow(0, "late");
  EXPECT_THAT(log.Entries(), ElementsAre("loaded", "earned", "closed"));
  EXPECT_EQ(ads.ShowCount(0), 1);
}

}  // namespace
