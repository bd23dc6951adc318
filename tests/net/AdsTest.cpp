/*
 * Drives the rewarded ad component through a fake ad service, frame by frame, and checks what the
 * caller and the event bus hear. The bus events and the task callbacks write into one shared log,
 * so a test can compare their order as well as their number. Show starts an ad and attaches the
 * callbacks, harness.Step lets frames pass, and the fake either plays a scripted outcome or, with
 * auto play off, waits for the test to fire each event by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "net/sdk/GoogleAdMob.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThreadWorker.h"
#include "platform/engine/testing/EngineHarness.h"
#include "platform/sdk/FakeRewardedAds.h"

namespace {

using SDK::GoogleAdMob;

class AdsTest : public ::testing::Test {
 protected:
  // The members below are built before this body runs, so the engine is already there when the
  // worker and the subscriptions are set up.
  AdsTest() {
    EventBus::Instance().Initialize();
    MainThreadWorker::Initialize();
    subscriptions.Add(EventBus::Instance().googleAdmobStarted.Subscribe([this] { log.push_back("started"); }));
    subscriptions.Add(EventBus::Instance().googleAdmobEnded.Subscribe([this] { log.push_back("ended"); }));
  }

  // Shows an ad whose callbacks write into the log.
  std::shared_ptr<GoogleAdMob::Task> Show(std::string unitId, const std::string& tag = "ad") {
    auto task = admob.ShowRewardedAd(std::move(unitId));
    // The callbacks are attached after ShowRewardedAd has returned. A failure reported inside that
    // call would be lost, which is why even an immediate refusal has to wait for a later frame.
    task->OnSuccess([this, tag] { log.push_back(tag + " earned"); }).OnFail([this, tag](const std::string& reason) {
      log.push_back(tag + " failed: " + reason);
    });
    return task;
  }

  // Failures to load and failures to show are both reported through this one localized text.
  static std::string LoadFailureText(const std::string& message) {
    return Localization::Current().GetFormat(GoogleAdMob::FailedToLoadKey, message);
  }

  // Declaration order matters: the engine comes first, then the installed fake, then the component
  // that uses them.
  eng::EngineHarness harness;
  std::shared_ptr<sdk::FakeRewardedAds> ads = std::make_shared<sdk::FakeRewardedAds>();
  sdk::ScopedService<sdk::RewardedAds> installAds{ads};
  GoogleAdMob& admob = eng::GameObject::Create("GoogleAdMob").AddComponent<GoogleAdMob>();
  std::vector<std::string> log;
  EventSubscriptions subscriptions;
};

TEST_F(AdsTest, EachOutcomeReportsOnceAndEndsTheAd) {
  struct Case {
    sdk::AdOutcome outcome;
    std::string reported;
  };
  const Case cases[] = {
      {sdk::AdOutcome::EarnedThenClosed, "ad earned"},
      {sdk::AdOutcome::ClosedOnly, "ad failed: ERROR_AdWatchCanceled"},
      {sdk::AdOutcome::LoadFailure, "ad failed: " + LoadFailureText(sdk::RewardedAds::LoadFailureMessage)},
      {sdk::AdOutcome::ShowFailure, "ad failed: " + LoadFailureText(sdk::RewardedAds::ShowFailureMessage)},
  };
  // One component serves the four rows in turn, so each ad must clear the current task before the
  // next can start.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reported);
    log.clear();
    ads->ScriptOutcome(c.outcome);
    auto task = Show("unit-normal");
    harness.Step(10);
    EXPECT_TRUE(task->HasEnded());
    EXPECT_EQ(log, (std::vector<std::string>{"started", c.reported, "ended"}));
    EXPECT_EQ(admob.CurrentTask(), nullptr);
  }
  EXPECT_EQ(ads->AdCount(), 4U);
  EXPECT_EQ(ads->UnitId(0), "unit-normal");
}

TEST_F(AdsTest, AnEmptyUnitFailsWithoutStartingAnAd) {
  auto task = Show("");
  EXPECT_TRUE(log.empty()) << "nothing before the next frame";
  harness.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"ad failed: ADMOB_EMPTY_ADUNIT", "ended"}));
  EXPECT_EQ(ads->AdCount(), 0U);
}

TEST_F(AdsTest, ASecondAdWhileOneShowsFailsAFrameLaterAndLeavesTheFirstAlone) {
  auto first = Show("unit", "first");
  auto second = Show("unit", "second");
  harness.Step();
  // The "ended" here belongs to the refused second ad; the first is still running and adds its own
  // two entries a frame later, at indexes 3 and 4.
  EXPECT_EQ(log, (std::vector<std::string>{"started", "second failed: ADMOB_ALREADY_SHOWING", "ended"}));
  EXPECT_FALSE(first->HasEnded());
  harness.Step();
  EXPECT_EQ(log.at(3), "first earned");
  EXPECT_EQ(log.size(), 5U);
  EXPECT_EQ(ads->AdCount(), 1U);
}

TEST_F(AdsTest, TheAdIsShownOnceItHasLoadedAndReportsOnlyItsFirstEnd) {
  ads->SetAutoPlay(false);
  auto task = Show("unit");
  harness.Step(5);
  ASSERT_EQ(ads->AdCount(), 1U);
  // Five frames pass without a loaded event, so the ad has been requested but not shown.
  EXPECT_EQ(ads->ShowCount(0), 0);
  ads->FireLoaded(0);
  harness.Step(3);
  EXPECT_EQ(ads->ShowCount(0), 1);

  ads->FireEarnedReward(0);
  // Closing follows the reward in a normal ad and must add neither a second report nor a second
  // "ended".
  ads->FireClosed(0);
  harness.Step(2);
  EXPECT_EQ(log, (std::vector<std::string>{"started", "ad earned", "ended"}));
}

TEST_F(AdsTest, AFailedLoadStopsThePolling) {
  ads->SetAutoPlay(false);
  auto task = Show("unit");
  harness.Step(2);
  ads->FireFailedToLoad(0, "no fill");
  harness.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"started", "ad failed: " + LoadFailureText("no fill"), "ended"}));
  // A loaded event after the failure finds nobody waiting, so the ad is not shown.
  ads->FireLoaded(0);
  harness.Step(5);
  EXPECT_EQ(ads->ShowCount(0), 0);
}

TEST_F(AdsTest, ALateCallbackOfAnEarlierAdLeavesTheNextAlone) {
  ads->SetAutoPlay(false);
  auto first = Show("unit", "first");
  harness.Step(2);
  ads->FireFailedToLoad(0, "no fill");
  harness.Step();
  auto second = Show("unit", "second");
  harness.Step(2);
  ads->FireClosed(0);  // the first ad's service goes on talking
  harness.Step(2);
  EXPECT_FALSE(second->HasEnded());
  // The fake numbers ads in order of creation: 0 is the failed one, 1 the one now waiting.
  ads->FireLoaded(1);
  harness.Step();
  ads->FireEarnedReward(1);
  harness.Step();
  EXPECT_EQ(log.back(), "ended");
  // Read from the back, because the log still begins with the first ad's entries.
  EXPECT_EQ(log.at(log.size() - 2), "second earned");
}

TEST_F(AdsTest, TheRequestAsksForGameAdsOnTheTestDevices) {
  admob.testDeviceIds = std::make_shared<SDK::GoogleAdmobTestDevice>(SDK::GoogleAdmobTestDevice{{"dev-a", "dev-b"}});
  Show("unit");
  harness.Step(3);
  EXPECT_TRUE(ads->IsInitialized());
  EXPECT_TRUE(ads->PausesAppWhileFullScreen());
  ASSERT_TRUE(ads->Request(0).has_value());
  const sdk::AdRequest& request = *ads->Request(0);
  EXPECT_EQ(request.keywords, std::vector<std::string>{"game"});
  EXPECT_FALSE(request.tagForChildDirectedTreatment);
  EXPECT_EQ(request.extras, (std::vector<std::pair<std::string, std::string>>{{"color_bg", "9B30FF"}}));
  // The simulator entry goes ahead of the configured devices.
  EXPECT_EQ(request.testDevices, (std::vector<std::string>{"SIMULATOR", "dev-a", "dev-b"}));
}

TEST_F(AdsTest, NothingReachesADestroyedComponent) {
  ads->SetAutoPlay(false);
  auto task = Show("unit");
  harness.Step(2);
  eng::Object::Destroy(admob.GetGameObject());
  // The destruction is carried out by this frame, after which the service no longer holds the ad.
  harness.Step();
  EXPECT_FALSE(ads->IsAlive(0));
  ads->FireEarnedReward(0);
  harness.Step(2);
  // Neither the reward nor an "ended" arrives once the component is gone.
  EXPECT_EQ(log, std::vector<std::string>{"started"});
}

}  // namespace
