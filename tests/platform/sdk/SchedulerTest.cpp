/*
 * Checks that a posted continuation waits its turn instead of running inside Post. On the main
 * thread that turn is the engine's next frame; with the manual scheduler it is whenever the test
 * runs a batch.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "platform/engine/MainThreadWorker.h"
#include "platform/engine/testing/EngineHarness.h"
#include "platform/sdk/FakeAuthService.h"
#include "platform/sdk/ManualScheduler.h"
#include "platform/sdk/Scheduler.h"

namespace {

using testing::ElementsAre;

TEST(MainThreadScheduler, RunsContinuationsInTheNextFrameOfEachEngine) {
  // The second round shows that the worker ends with its engine: a leftover instance would fail
  // the check for null below.
  for (int engine = 0; engine < 2; ++engine) {
    eng::EngineHarness harness;
    ASSERT_EQ(MainThreadWorker::Instance(), nullptr);
    std::vector<int> ran;
    const auto scheduler = sdk::Scheduler::MainThread();
    scheduler->Post([&] { ran.push_back(1); });
    EXPECT_NE(MainThreadWorker::Instance(), nullptr) << "made for the continuation's sake";
    scheduler->Post([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty());
    harness.Step();
    EXPECT_THAT(ran, ElementsAre(1, 2)) << "engine " << engine;
  }
}

TEST(MainThreadScheduler, RefusesWhenNoEngineRuns) {
  EXPECT_THROW(sdk::Scheduler::MainThread()->Post([] {}), std::logic_error);
}

TEST(MainThreadScheduler, IsWhereTheServicesReportByDefault) {
  eng::EngineHarness harness;
  sdk::FakeAuthService fake;
  int reports = 0;
  // A success adds 1 and anything else 100, so a total of 1 means exactly one report, and a good
  // one.
  fake.SignInAnonymouslyAsync([&](const auto& result) { reports += result.IsCompletedSuccessfully() ? 1 : 100; });
  EXPECT_EQ(reports, 0);
  harness.Step();
  EXPECT_EQ(reports, 1);
  harness.Step(3);
  EXPECT_EQ(reports, 1);
}

TEST(ManualScheduler, RunsOneBatchAtATime) {
  sdk::ManualScheduler scheduler;
  std::vector<int> ran;
  // The inner Post happens while a batch is running and must wait for the next one. RunPending
  // therefore counts 2 and leaves 1, even though more work appeared meanwhile.
  scheduler.Post([&] {
    ran.push_back(1);
    scheduler.Post([&] { ran.push_back(3); });
  });
  scheduler.Post([&] { ran.push_back(2); });
  EXPECT_EQ(scheduler.RunPending(), 2u);
  EXPECT_THAT(ran, ElementsAre(1, 2));
  EXPECT_EQ(scheduler.PendingCount(), 1u);
  EXPECT_EQ(scheduler.RunUntilIdle(), 1u);
  EXPECT_THAT(ran, ElementsAre(1, 2, 3));
}

}  // namespace
