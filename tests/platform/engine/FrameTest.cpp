/*
 * Steps the engine through whole frames and checks what happens in which order and at what time.
 * Hooks, a component, a coroutine and a timer append labels to one vector, whose final content is
 * the order of the frame. The harness supplies a clock that the tests move themselves, so time
 * values are exact and a stall needs no waiting. The last test drives the engine's own loop
 * instead of single steps, then tries to enter a frame from inside another.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Timers.h"
#include "platform/engine/testing/EngineHarness.h"

namespace {

using eng::FrameStage;
using testing::ElementsAre;

struct Recorder : eng::Component {
  // Must be set before the first Step, since Start already writes through it.
  std::vector<std::string>* order = nullptr;
  void Start() override { order->emplace_back("Start"); }
  void Update() override { order->emplace_back("Update"); }
  void LateUpdate() override { order->emplace_back("LateUpdate"); }
  void OnDestroy() override { order->emplace_back("destruction"); }
};

TEST(Frame, RunsItsStepsInTheArchitecturesOrder) {
  eng::EngineHarness harness;
  eng::Engine& engine = harness.GetEngine();
  std::vector<std::string> order;
  std::vector<eng::Subscription> hooks;
  // Added out of order on purpose: the stage decides, not the order of adding.
  for (auto [stage, name] : std::vector<std::pair<FrameStage, const char*>>{{FrameStage::Render, "Render"},
                                                                            {FrameStage::Layout, "Layout"},
                                                                            {FrameStage::BattleTick, "BattleTick"},
                                                                            {FrameStage::Systems, "Systems"},
                                                                            {FrameStage::Tweens, "Tweens"},
                                                                            {FrameStage::Requests, "Requests"},
                                                                            {FrameStage::MainThread, "MainThread"},
                                                                            {FrameStage::Input, "Input"}}) {
    // A plain copy for the lambda to capture. It points at a string literal, so it stays valid
    // after the loop has ended.
    const char* label = name;
    hooks.push_back(engine.AddFrameHook(stage, [&order, label] { order.emplace_back(label); }));
  }
  eng::GameObject& object = eng::GameObject::Create("recorder");
  Recorder& recorder = object.AddComponent<Recorder>();
  recorder.order = &order;
  auto routine = [&order]() -> eng::Routine {
    // The wait ends within the first Step, and the rest of the routine runs after Update and
    // before the timers.
    co_await eng::NextFrame();
    order.emplace_back("routine");
  };
  recorder.StartCoroutine(routine());
  // A delay of zero does not fire inside After; the callback waits for the timer step of the next
  // frame.
  eng::Subscription timer = eng::Timers::After(0.0, [&order] { order.emplace_back("timer"); });
  // Asked for before the frame begins, yet the object still gets Start, Update and LateUpdate,
  // because the actual destruction is the last step.
  eng::Object::Destroy(object);

  harness.Step();
  EXPECT_THAT(order, ElementsAre("Input", "MainThread", "Requests", "Start", "Update", "routine", "timer", "Tweens",
                                 "Systems", "BattleTick", "LateUpdate", "Layout", "Render", "destruction"));
}

TEST(Frame, HooksRunByOrderThenAsAddedAndStopWhenDisposed) {
  eng::EngineHarness harness;
  eng::Engine& engine = harness.GetEngine();
  std::vector<std::string> order;
  // Lower numbers run first: a and b share the default and keep their order of adding, then faulty
  // at 5, then late at 10.
  eng::Subscription late = engine.AddFrameHook(FrameStage::Systems, [&] { order.emplace_back("late"); }, 10);
  eng::Subscription a = engine.AddFrameHook(FrameStage::Systems, [&] { order.emplace_back("a"); });
  eng::Subscription added;
  eng::Subscription b = engine.AddFrameHook(FrameStage::Systems, [&] {
    order.emplace_back("b");
    // Hook a has already run in this frame, so its disposal shows in the next one. The hook added
    // below would sort before both at -1, but it also waits for the next frame.
    a.Dispose();
    added = engine.AddFrameHook(FrameStage::Systems, [&] { order.emplace_back("added"); }, -1);
  });
  eng::Subscription faulty =
      engine.AddFrameHook(FrameStage::Systems, [] { throw std::runtime_error("drawing fault"); }, 5);
  harness.Step();
  // Faulty threw between b and late, and late ran all the same.
  EXPECT_THAT(order, ElementsAre("a", "b", "late"));
  order.clear();
  // Without this, b would run again and add another hook.
  b.Dispose();
  harness.Step();
  EXPECT_THAT(order, ElementsAre("added", "late"));
}

TEST(Frame, TimeFollowsTheClockScaledAndCapped) {
  eng::EngineHarness harness;
  EXPECT_EQ(eng::Time::FrameCount(), 0);
  harness.Step();
  EXPECT_EQ(eng::Time::FrameCount(), 1);
  EXPECT_FLOAT_EQ(eng::Time::DeltaTime(), 1.0f / 64.0f);

  eng::Time::SetTimeScale(0.5f);
  harness.Step();
  EXPECT_FLOAT_EQ(eng::Time::DeltaTime(), 1.0f / 128.0f);
  EXPECT_FLOAT_EQ(eng::Time::UnscaledDeltaTime(), 1.0f / 64.0f);
  // One full step and one at half speed: 1/64 + 1/128 = 3/128. Unscaled time ignores the factor
  // and gives 2/64. Such fractions are exact in binary.
  EXPECT_DOUBLE_EQ(eng::Time::GameTime(), 3.0 / 128.0);
  EXPECT_DOUBLE_EQ(eng::Time::UnscaledTime(), 2.0 / 64.0);

  eng::Time::SetTimeScale(1.0f);
  harness.Clock().Advance(5.0);  // a stall
  harness.Step();
  // The scaled delta is cut to the maximum, so game logic does not see the five second jump. The
  // unscaled delta keeps the stall plus the normal step.
  EXPECT_FLOAT_EQ(eng::Time::DeltaTime(), eng::Time::MaximumDeltaTime());
  EXPECT_GT(eng::Time::UnscaledDeltaTime(), 5.0f);

  // A negative scale becomes zero, so time can stop but not run backwards. NaN is refused with an
  // exception.
  eng::Time::SetTimeScale(-1.0f);
  EXPECT_EQ(eng::Time::TimeScale(), 0.0f);
  EXPECT_THROW(eng::Time::SetTimeScale(std::nanf("")), std::invalid_argument);
}

TEST(Frame, RunLoopsUntilQuit) {
  eng::EngineHarness harness;
  eng::Engine& engine = harness.GetEngine();
  eng::Time::SetTargetFrameRate(1000);
  int frames = 0;
  eng::Subscription hook = engine.AddFrameHook(FrameStage::Render, [&] {
    // Run does not go through Step, so the hook moves the clock itself, by the length of one frame
    // at 1000 per second.
    harness.Clock().Advance(0.001);
    // Quit is called inside the third frame, and no fourth one follows. In the Step further down
    // the count goes to 4, so this does not fire again.
    if (++frames == 3) engine.Quit();
  });
  engine.Run();
  EXPECT_EQ(frames, 3);

  std::vector<std::string> lines;
  eng::Log::SetCapture([&lines](eng::LogLevel, std::string_view line) { lines.emplace_back(line); });
  // The inner call throws inside the hook, so the refusal arrives as a logged hook failure and the
  // outer frame goes on.
  eng::Subscription nested = engine.AddFrameHook(FrameStage::Input, [&] { engine.Frame(); });
  harness.Step();
  eng::Log::SetCapture(nullptr);
  EXPECT_THAT(lines, ElementsAre("frame hook of stage Input failed: Engine::Frame is not re-entrant"));
}

}  // namespace
