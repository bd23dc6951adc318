/*
 * Checks timers and observable values, which both hand out a Subscription that keeps a callback
 * alive. Timers fire as the harness steps frames and count in game time unless told to use real
 * time. Disposing or dropping the subscription, or destroying the owner it was added to, ends the
 * callback. Callbacks may change subscriptions while they run, and the last tests fix what happens
 * then.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Observable.h"
#include "platform/engine/Time.h"
#include "platform/engine/Timers.h"
#include "platform/engine/testing/EngineHarness.h"

namespace {

using eng::Subscription;
using eng::TimeMode;
using eng::Timers;
using testing::ElementsAre;

class TimerTest : public testing::Test {
 protected:
  eng::EngineHarness harness;
};

TEST_F(TimerTest, ScaledTimersStandStillAtTimeScaleZeroAndRealOnesGoOn) {
  std::vector<std::string> fired;
  Subscription scaled = Timers::After(0.5, [&] { fired.emplace_back("scaled"); });
  Subscription real = Timers::After(0.5, [&] { fired.emplace_back("real"); }, TimeMode::Realtime);
  eng::Time::SetTimeScale(0.0f);
  // Two real seconds pass but no game time, so the scaled timer still needs its full 0.5 s once
  // the scale is 1 again.
  harness.StepSeconds(2.0);
  EXPECT_THAT(fired, ElementsAre("real"));
  eng::Time::SetTimeScale(1.0f);
  harness.StepSeconds(0.5);
  EXPECT_THAT(fired, ElementsAre("real", "scaled"));
  harness.StepSeconds(1.0);
  EXPECT_EQ(fired.size(), 2u) << "one-shot";
}

TEST_F(TimerTest, IntervalsFireEveryPeriodAndSkipWhatAStallMissed) {
  std::vector<std::int64_t> frames;
  Subscription interval = Timers::Interval(0.25, [&] { frames.push_back(eng::Time::FrameCount()); });
  harness.StepSeconds(1.0);
  // A period of 0.25 s is 16 frames of 1/64 s, so one second gives four calls.
  EXPECT_THAT(frames, ElementsAre(16, 32, 48, 64));

  // A frame of 5/16 s (below the step cap) spans two periods and a half: one call, then the
  // cadence starts again from there instead of catching up.
  interval.Dispose();
  interval = Timers::Interval(0.125, [&] { frames.push_back(eng::Time::FrameCount()); });
  harness.StepSeconds(0.125);
  // Drops the call of the first full period, so the long frame begins exactly on a period
  // boundary: 5/16 s / 0.125 s = 2.5 periods.
  frames.clear();
  harness.SetFrameSeconds(5.0 / 16.0);
  harness.Step();
  EXPECT_EQ(frames.size(), 1u);
  harness.SetFrameSeconds(eng::EngineHarness::kFrameSeconds);
  harness.StepSeconds(0.125);
  EXPECT_EQ(frames.size(), 2u);

  interval.Dispose();
  frames.clear();
  harness.StepSeconds(1.0);
  EXPECT_TRUE(frames.empty());
}

TEST_F(TimerTest, EndsWithItsSubscriptionOrItsOwner) {
  int fired = 0;
  {
    // Leaving the scope destroys the subscription before any frame, so this timer adds nothing to
    // the count.
    Subscription dropped = Timers::Interval(0.0, [&fired] { ++fired; });
  }
  eng::GameObject& owner = eng::GameObject::Create("owner");
  // AddTo hands the timer to the object. Without it, the temporary subscription would end the
  // timer at the end of this statement.
  Timers::Interval(0.0, [&fired] { ++fired; }).AddTo(owner);
  harness.Step(2);
  EXPECT_EQ(fired, 2) << "a zero period fires once a frame";

  eng::Object::Destroy(owner);
  harness.Step(2);
  EXPECT_EQ(fired, 3) << "it fires in the owner's last frame, then ends with it";
}

TEST_F(TimerTest, ACallbackMayCancelItselfOrThrow) {
  int fired = 0;
  // Declared before the timer is made, so the callback can capture it by reference and dispose it
  // while running.
  Subscription self;
  self = Timers::Interval(0.0, [&] {
    ++fired;
    self.Dispose();
  });
  // Throws in each frame it fires, yet the steps go on and the exception doesn't reach the test.
  Subscription faulty = Timers::Interval(0.0, [] { throw std::runtime_error("boom"); });
  harness.Step(3);
  EXPECT_EQ(fired, 1);
  EXPECT_THROW(Timers::After(std::nan(""), [] {}), std::invalid_argument);
}

TEST(Observable, NotifiesOnChangeOnly) {
  eng::Observable<int> value(1);
  std::vector<int> heard;
  Subscription subscription = value.Subscribe([&heard](const int& v) { heard.push_back(v); });
  // Subscribing calls nothing and 1 is already the value, so the first call comes from the change
  // to 2. The forced set and Notify add the other two.
  value.SetValue(1);
  value.SetValue(2);
  value.SetValue(2);
  value.SetValueAndForceNotify(2);
  value.Notify();
  EXPECT_THAT(heard, ElementsAre(2, 2, 2));
  subscription.Dispose();
  value.SetValue(3);
  EXPECT_EQ(heard.size(), 3u);
  EXPECT_EQ(value.Value(), 3);
}

TEST(Observable, ListenersChangingDuringANotification) {
  eng::Observable<int> value;
  std::vector<std::string> heard;
  Subscription second;
  Subscription late;
  Subscription first = value.Subscribe([&](const int&) {
    heard.emplace_back("first");
    second.Dispose();
    late = value.Subscribe([&](const int&) { heard.emplace_back("late"); });
  });
  second = value.Subscribe([&](const int&) { heard.emplace_back("second"); });
  value.SetValue(1);
  EXPECT_THAT(heard, ElementsAre("first")) << "removed ones are skipped, added ones wait";
  // Without this, the first listener would run again and subscribe another late one.
  first.Dispose();
  value.SetValue(2);
  EXPECT_THAT(heard, ElementsAre("first", "late"));
  EXPECT_EQ(value.SubscriberCount(), 1u);
}

}  // namespace
