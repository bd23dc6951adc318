/*
 * Checks when coroutines run, wait, stop and fail when a component hosts them. StartCoroutine runs
 * the body up to its first wait, then harness steps resume it once its wait is over, and the
 * returned handle tells whether it still runs. Bodies write to local variables captured by
 * reference, which the test reads between steps. A routine depends on its host: disabling,
 * deactivating or destroying the host ends it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/engine/testing/EngineHarness.h"

namespace {

using eng::Routine;
using testing::ElementsAre;

// Counts OnDisable calls, so a test can tell that a deactivation reached the component exactly
// once.
struct Host : eng::Component {
  int disabled = 0;
  void OnDisable() override { ++disabled; }
};

TEST(Routines, RunAtOnceUpToTheFirstWaitThenEachFrame) {
  eng::EngineHarness harness;
  Host& host = eng::GameObject::Create("host").AddComponent<Host>();
  std::vector<std::int64_t> frames;
  // A coroutine lambda reads its captures through the closure object, not from its own frame. The
  // lambda is therefore a named local that lives as long as the routine may be resumed; a
  // temporary would leave the captures dangling after the first wait.
  auto body = [&]() -> Routine {
    frames.push_back(eng::Time::FrameCount());
    co_await eng::NextFrame();
    frames.push_back(eng::Time::FrameCount());
    co_await eng::NextFrame();
    frames.push_back(eng::Time::FrameCount());
  };
  eng::Coroutine running = host.StartCoroutine(body());
  EXPECT_THAT(frames, ElementsAre(0)) << "the first stretch runs inside StartCoroutine";
  EXPECT_TRUE(running.IsRunning());
  harness.Step(3);
  EXPECT_THAT(frames, ElementsAre(0, 1, 2));
  EXPECT_FALSE(running.IsRunning());
}

// Waits counted in game time stand still at time scale 0; waits in real time go on.
TEST(Routines, ScaledWaitsStopAtTimeScaleZeroAndRealWaitsGoOn) {
  eng::EngineHarness harness;
  Host& host = eng::GameObject::Create("host").AddComponent<Host>();
  std::vector<std::string> done;
  auto scaled = [&]() -> Routine {
    co_await eng::WaitForSeconds(0.5);
    done.emplace_back("scaled");
  };
  auto real = [&]() -> Routine {
    co_await eng::WaitForSecondsRealtime(0.5);
    done.emplace_back("real");
  };
  eng::Time::SetTimeScale(0.0f);
  host.StartCoroutine(scaled());
  host.StartCoroutine(real());
  // One real second is well past both 0.5 s waits, yet game time has not moved, so the scaled wait
  // still has its full 0.5 s to go.
  harness.StepSeconds(1.0);
  EXPECT_THAT(done, ElementsAre("real"));
  EXPECT_EQ(eng::Time::GameTime(), 0.0);

  eng::Time::SetTimeScale(2.0f);
  harness.StepSeconds(0.25);
  EXPECT_THAT(done, ElementsAre("real", "scaled")) << "0.25 s at scale 2 is 0.5 s of game time";
}

TEST(Routines, WaitForSecondsResumesInTheFirstFrameAtItsEnd) {
  eng::EngineHarness harness;  // 1/64 s frames: 0.25 s is exactly 16 frames
  Host& host = eng::GameObject::Create("host").AddComponent<Host>();
  std::int64_t resumed = -1;
  auto body = [&]() -> Routine {
    co_await eng::WaitForSeconds(0.25);
    resumed = eng::Time::FrameCount();
  };
  host.StartCoroutine(body());
  // 15 frames make 15/64 = 0.234 s, just short of 0.25 s. The sixteenth reaches it exactly, since
  // multiples of 1/64 are exact in binary and no rounding error can shift the frame.
  harness.Step(15);
  EXPECT_EQ(resumed, -1);
  harness.Step();
  EXPECT_EQ(resumed, 16);
}

TEST(Routines, WaitOnConditionsAndOtherRoutines) {
  eng::EngineHarness harness;
  Host& host = eng::GameObject::Create("host").AddComponent<Host>();
  std::vector<std::string> log;
  bool gate = false;
  auto child = [&]() -> Routine {
    log.emplace_back("child starts");
    co_await eng::NextFrame();
    log.emplace_back("child ends");
  };
  auto parent = [&]() -> Routine {
    co_await eng::WaitUntil([&gate] { return gate; });
    log.emplace_back("gate open");
    // Awaiting a Routine starts it at once, so "child starts" is logged in the same frame as "gate
    // open".
    co_await child();
    log.emplace_back("after child");
    co_await eng::WaitWhile([&gate] { return gate; });
    log.emplace_back("gate shut");
  };
  host.StartCoroutine(parent());
  harness.Step(3);
  EXPECT_TRUE(log.empty());

  gate = true;
  harness.Step();
  EXPECT_THAT(log, ElementsAre("gate open", "child starts"));
  harness.Step();
  EXPECT_THAT(log, ElementsAre("gate open", "child starts", "child ends", "after child"))
      << "the parent goes on as soon as the child ends";
  // The gate is still open, so WaitWhile holds the parent and the log stays at four lines.
  harness.Step(2);
  EXPECT_EQ(log.size(), 4u);
  gate = false;
  harness.Step();
  EXPECT_EQ(log.back(), "gate shut");

  // Awaits the handle of a routine that was started on its own, unlike the child above, which its
  // parent starts. The handle is passed by value so that the coroutine frame keeps its own copy.
  auto waiter = [&](eng::Coroutine other) -> Routine {
    co_await other;
    log.emplace_back("other ended");
  };
  auto slow = [&]() -> Routine { co_await eng::WaitForSeconds(0.125); };
  eng::Coroutine slowOne = host.StartCoroutine(slow());
  host.StartCoroutine(waiter(slowOne));
  harness.StepSeconds(0.125);
  EXPECT_FALSE(slowOne.IsRunning());
  // The waiter is checked one frame after the slow routine ends, so the test doesn't depend on
  // whether it resumes in that same frame.
  harness.Step();
  EXPECT_EQ(log.back(), "other ended");
}

TEST(Routines, StopWhenStoppedDisabledOrDestroyed) {
  eng::EngineHarness harness;
  int ticks = 0;
  // Never ends by itself, so a handle that stops running was stopped from outside. Each tick comes
  // after a wait, so starting it adds nothing to the count.
  auto forever = [&ticks]() -> Routine {
    for (;;) {
      co_await eng::NextFrame();
      ++ticks;
    }
  };

  Host& host = eng::GameObject::Create("host").AddComponent<Host>();
  eng::Coroutine one = host.StartCoroutine(forever());
  harness.Step();
  EXPECT_EQ(ticks, 1);
  host.StopCoroutine(one);
  EXPECT_FALSE(one.IsRunning());
  harness.Step();
  EXPECT_EQ(ticks, 1);

  // Stopped before any frame passes, so it never gets to its first tick.
  eng::Coroutine two = host.StartCoroutine(forever());
  host.SetEnabled(false);
  EXPECT_FALSE(two.IsRunning());
  host.SetEnabled(true);
  harness.Step();
  EXPECT_EQ(ticks, 1) << "re-enabling does not bring a stopped routine back";

  eng::Coroutine three = host.StartCoroutine(forever());
  host.GetGameObject().SetActive(false);
  EXPECT_FALSE(three.IsRunning());
  host.GetGameObject().SetActive(true);

  eng::Coroutine four = host.StartCoroutine(forever());
  // Destroy takes effect at the end of the frame. The fourth routine therefore still ticks once in
  // the next step, taking the count from 1 to 2.
  eng::Object::Destroy(host.GetGameObject());
  harness.Step();
  EXPECT_FALSE(four.IsRunning());
  EXPECT_EQ(ticks, 2) << "runs in its object's last frame, then ends with it";
}

TEST(Routines, CanStopThemselvesAndTheirOwnObject) {
  eng::EngineHarness harness;
  Host& host = eng::GameObject::Create("host").AddComponent<Host>();
  int after = 0;
  auto selfStopping = [&]() -> Routine {
    co_await eng::NextFrame();
    // The call returns into the running body, which goes on to its next wait and is not resumed
    // from there. The coroutine frame must outlive this call, although the routine has already
    // been stopped.
    host.GetGameObject().SetActive(false);  // stops this very routine
    co_await eng::NextFrame();
    ++after;
  };
  eng::Coroutine running = host.StartCoroutine(selfStopping());
  harness.Step(3);
  EXPECT_FALSE(running.IsRunning());
  EXPECT_EQ(after, 0);
  EXPECT_EQ(host.disabled, 1);
}

TEST(Routines, AFailureEndsTheRoutineAndIsReported) {
  eng::EngineHarness harness;
  Host& host = eng::GameObject::Create("host").AddComponent<Host>();
  std::vector<std::string> lines;
  // The capture refers to the local vector, so it is removed right after the steps, before that
  // vector goes out of scope.
  eng::Log::SetCapture([&lines](eng::LogLevel, std::string_view line) { lines.emplace_back(line); });
  bool caught = false;
  auto failing = []() -> Routine {
    co_await eng::NextFrame();
    throw std::runtime_error("no data");
  };
  auto catching = [&]() -> Routine {
    try {
      // The exception is rethrown at this co_await, so an ordinary try block catches it. A failure
      // handled here is not logged, which is why a single line is expected for two failing
      // routines.
      co_await failing();
    } catch (const std::runtime_error&) {
      caught = true;
    }
  };
  host.StartCoroutine(catching());
  eng::Coroutine uncaught = host.StartCoroutine(failing());
  harness.Step(2);
  eng::Log::SetCapture(nullptr);

  EXPECT_TRUE(caught) << "a child's exception reaches the routine that awaits it";
  EXPECT_FALSE(uncaught.IsRunning());
  EXPECT_THAT(lines, ElementsAre("routine of (anonymous namespace)::Host on \"host\" failed: no data"));
}

TEST(Routines, AnInactiveComponentCannotStartOne) {
  eng::EngineHarness harness;
  Host& host = eng::GameObject::Create("host").AddComponent<Host>();
  host.SetEnabled(false);
  bool ran = false;
  auto body = [&ran]() -> Routine {
    ran = true;
    co_return;
  };
  // Calling body() runs none of its code; StartCoroutine does that. On a disabled host it refuses,
  // returning a handle that isn't running instead of throwing.
  eng::Coroutine none = host.StartCoroutine(body());
  EXPECT_FALSE(ran);
  EXPECT_FALSE(none.IsRunning());
}

}  // namespace
