/*
 * Checks the hand-over of work to the main thread. RunAsync takes an action from whatever thread
 * calls it, and the worker runs the waiting actions during a later harness frame. The tests cover
 * the worker's whole life: calls before Initialize, batches in order, actions that throw, several
 * threads at once, a scene change and the end of its object.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/MainThreadWorker.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/testing/EngineHarness.h"

namespace {

using testing::ElementsAre;

// The harness is new for each test and holds no worker until Initialize is called.
class MainThreadWorkerTest : public testing::Test {
 protected:
  eng::EngineHarness harness;
};

TEST_F(MainThreadWorkerTest, DropsWhatIsHandedOverBeforeItExists) {
  int runs = 0;
  MainThreadWorker::RunAsync([&runs] { ++runs; });
  EXPECT_EQ(MainThreadWorker::Instance(), nullptr);
  MainThreadWorker::Initialize();
  harness.Step(2);
  // The early action is not kept for later: two frames with a living worker do not run it.
  EXPECT_EQ(runs, 0);
}

TEST_F(MainThreadWorkerTest, RunsEachBatchInTheNextFrameInOrder) {
  MainThreadWorker::Initialize();
  MainThreadWorker* worker = MainThreadWorker::Instance();
  ASSERT_NE(worker, nullptr);
  MainThreadWorker::Initialize();
  EXPECT_EQ(MainThreadWorker::Instance(), worker) << "a second Initialize changes nothing";

  std::vector<std::string> ran;
  MainThreadWorker::RunAsync([&] {
    ran.emplace_back("first");
    // Handed over while a batch is running, so it joins the next one. An action that keeps handing
    // over new work therefore cannot hold up the frame for good.
    MainThreadWorker::RunAsync([&] { ran.emplace_back("handed over by first"); });
  });
  MainThreadWorker::RunAsync([&] { ran.emplace_back("second"); });
  EXPECT_TRUE(ran.empty()) << "never runs inside RunAsync, also on the main thread";

  harness.Step();
  EXPECT_THAT(ran, ElementsAre("first", "second"));
  harness.Step();
  EXPECT_THAT(ran, ElementsAre("first", "second", "handed over by first"));
}

TEST_F(MainThreadWorkerTest, AThrowingActionDoesNotStopTheNext) {
  MainThreadWorker::Initialize();
  std::vector<int> ran;
  MainThreadWorker::RunAsync([] { throw std::runtime_error("bad push"); });
  MainThreadWorker::RunAsync([&ran] { ran.push_back(2); });
  // Not a std::exception, so a handler for that type alone would miss it. The action after it must
  // still run.
  MainThreadWorker::RunAsync([] { throw 42; });
  MainThreadWorker::RunAsync([&ran] { ran.push_back(4); });
  harness.Step();
  EXPECT_THAT(ran, ElementsAre(2, 4));
}

TEST_F(MainThreadWorkerTest, KeepsEachThreadsOrder) {
  MainThreadWorker::Initialize();
  constexpr int kThreads = 4;
  constexpr int kActions = 500;
  std::map<int, std::vector<int>> seen;  // main thread only
  {
    // The threads join at the closing brace, so all 4 * 500 = 2000 actions have been handed over
    // before the Step that follows the block.
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([t, &seen] {
        // t and i are copied because the action runs after the loop has moved on. seen is a
        // reference and is touched inside the action, not by the handing thread.
        for (int i = 0; i < kActions; ++i) MainThreadWorker::RunAsync([t, i, &seen] { seen[t].push_back(i); });
      });
    }
    // Frames run while the threads hand work over.
    for (int frame = 0; frame < 20; ++frame) harness.Step();
  }
  // Runs what the twenty frames above did not get to.
  harness.Step();

  std::vector<int> expected(kActions);
  for (int i = 0; i < kActions; ++i) expected[i] = i;
  // Compares the order within one thread. How the actions of different threads mix is left open.
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(seen[t], expected) << "thread " << t;
}

TEST_F(MainThreadWorkerTest, SurvivesSceneChangesAndEndsWithItsObject) {
  eng::SceneManager::Register("main", [] { eng::GameObject::Create("view"); });
  MainThreadWorker::Initialize();
  eng::SceneManager::LoadScene("main");
  int runs = 0;
  MainThreadWorker::RunAsync([&runs] { ++runs; });
  // The worker was created before the scene change, and the action still runs, so loading a scene
  // does not destroy its object.
  harness.Step();
  EXPECT_EQ(runs, 1);
  ASSERT_NE(MainThreadWorker::Instance(), nullptr);

  eng::Object::Destroy(MainThreadWorker::Instance()->GetGameObject());
  // Destruction happens at the end of this frame; from then on Instance is null and RunAsync drops
  // its action without throwing.
  harness.Step();
  EXPECT_EQ(MainThreadWorker::Instance(), nullptr);
  MainThreadWorker::RunAsync([&runs] { ++runs; });
  harness.Step();
  EXPECT_EQ(runs, 1) << "dropped once the worker is gone";
}

}  // namespace
