/*
 * Runs tweens and sequences inside a test engine and checks the values they write into transforms,
 * small components and captured variables. Most tests create their tweens first, then step the
 * harness frame by frame; a few call the manager's update directly to cover a long time in one
 * step. Ids, targets and handles are different ways to reach the same running tweens, which live
 * in one shared TweenManager. The component structs supply just the accessors that the fade,
 * colour and counter helpers work through.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/anim/TweenManager.h"
#include "platform/anim/Tweens.h"
#include "platform/core/Log.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/testing/EngineHarness.h"

namespace eng {
namespace {

// The shapes UI components have, without the UI: a group alpha, a fill and a label.
struct Group : Component {
  float alpha = 1.0f;
  float Alpha() const { return alpha; }
  void SetAlpha(float a) { alpha = a; }
};
struct Label : Component {
  std::string text;
  void SetText(std::string t) { text = std::move(t); }
};
struct Speaker : Component {
  float volume = 1.0f;
  float Volume() const { return volume; }
  void SetVolume(float v) { volume = v; }
};
struct Tinted : Component {
  Color color = Color::white;
  Color GetColor() const { return color; }
  void SetColor(Color c) { color = c; }
};

class TweenTest : public ::testing::Test {
 protected:
  // Each test gets its own engine, built before the test body and torn down after it. A frame of
  // 1/64 s is exact in binary, so half a second is 32 frames with no rounding drift, and several
  // checks can ask for exact equality.
  EngineHarness harness;  // frames of 1/64 s
  Transform& NewTransform(const char* name = "t") { return GameObject::Create(name).GetTransform(); }
  void Seconds(double s) { harness.StepSeconds(s); }
};

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(TweenTest, MovesFromWhereItIsToTheEndInItsDurationAndCompletesOnce) {
  Transform& t = NewTransform();
  t.SetLocalPosition({1, 0, 0});
  int completed = 0;
  Tween tween = Tweens::LocalMove(t, {3, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  Seconds(0.5);
  // The start value comes from the transform, not from an argument: halfway along a linear path
  // from 1 to 3 is 2.
  EXPECT_NEAR(t.LocalPosition().x, 2.0f, 1e-4f);
  EXPECT_TRUE(tween.IsActive());
  Seconds(0.5);
  ExpectNear(t.LocalPosition(), {3, 0, 0});
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(tween.IsActive());
  // One more second shows that a finished tween neither calls back again nor stays registered.
  Seconds(1.0);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndDelaysHoldTheStart) {
  Transform& t = NewTransform();
  Tweens::Scale(t, 3.0f, 1.0f).SetDelay(0.5f);
  Seconds(0.5);
  ExpectNear(t.LocalScale(), {1, 1, 1});
  Seconds(0.5);  // halfway through OutQuad: 0.75 of the way
  // OutQuad gives 1 - (1 - 0.5)^2 = 0.75, and from scale 1 to 3 that is 1 + 0.75 * 2 = 2.5. The
  // delay comes on top of the duration, so the tween as a whole takes 1.5 s.
  ExpectNear(t.LocalScale(), {2.5f, 2.5f, 2.5f});
}

TEST_F(TweenTest, EasesStartAtZeroAndEndAtOne) {
  // Walks the enum by number, so an ease added after InOutBounce is not covered until this bound
  // moves.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    const auto ease = static_cast<Ease>(e);
    // The ends are compared exactly, because a tween has to land on its end value without a
    // rounding error. Progress outside 0 to 1 is clamped first: -3 counts as 0 and 7 as 1.
    EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << e;
    EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << e;
    EXPECT_EQ(Evaluate(ease, -3.0f), 0.0f) << e;
    EXPECT_EQ(Evaluate(ease, 7.0f), 1.0f) << e;
  }
  EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.25f), 0.25f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f) << "back overshoots";
}

TEST_F(TweenTest, LoopsRestartOrYoyoAndEndlessLoopsNeverComplete) {
  // `at` is the total time since the start and each pass lasts 1 s. Two yoyo loops at 1.25 are a
  // quarter into the way back, so 0.75; at 2.0 they end where they began, at 0, while three loops
  // end at 1. A count of -1 runs without end: at 101.5 the 102nd pass is on its way back and half
  // done.
  struct Case {
    int loops;
    LoopType type;
    double at;
    float expected;
    bool active;
  };
  const Case cases[] = {
      {2, LoopType::Restart, 1.25, 0.25f, true},  {2, LoopType::Restart, 2.0, 1.0f, false},
      {2, LoopType::Yoyo, 1.25, 0.75f, true},     {2, LoopType::Yoyo, 2.0, 0.0f, false},
      {3, LoopType::Yoyo, 3.0, 1.0f, false},      {-1, LoopType::Yoyo, 101.5, 0.5f, true},
      {-1, LoopType::Restart, 50.25, 0.25f, true},
  };
  for (const Case& c : cases) {
    float value = 0.0f;
    Tween tween = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type);
    // The whole time goes in as one update, so a single step must be able to cross many loops:
    // 50.25 passes over 50 of them and lands a quarter into the next.
    TweenManager::Instance().Update(static_cast<float>(c.at), static_cast<float>(c.at));
    EXPECT_NEAR(value, c.expected, 1e-4f) << c.loops << " loops at " << c.at;
    EXPECT_EQ(tween.IsActive(), c.active) << c.loops << " loops at " << c.at;
    // The endless cases are still running and write to this iteration's `value` by reference, so
    // they have to be stopped before it goes out of scope.
    tween.Kill();
  }
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeStands) {
  Transform& scaled = NewTransform("scaled");
  Transform& real = NewTransform("real");
  Tweens::LocalMove(scaled, {1, 0, 0}, 0.5f);
  Tweens::LocalMove(real, {1, 0, 0}, 0.5f).SetUnscaledTime();
  Time::SetTimeScale(0.0f);
  Seconds(0.5);
  // The frames still pass, but each brings no scaled time, so the tween stays exactly at its start
  // while the unscaled one finishes.
  EXPECT_EQ(scaled.LocalPosition().x, 0.0f);
  EXPECT_EQ(real.LocalPosition().x, 1.0f);
  // The time scale itself, tweened on real time (the end-of-battle slow motion).
  Time::SetTimeScale(1.0f);
  // On scaled time this tween would slow itself down as it lowered the scale, and would take
  // longer than its 0.5 s.
  Tweens::To([] { return Time::TimeScale(); }, [](float s) { Time::SetTimeScale(s); }, 0.1f, 0.5f).SetUnscaledTime();
  Seconds(1.0);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.1f);
}

TEST_F(TweenTest, IdsKillAndCompleteTheirTweens) {
  Transform& a = NewTransform("a");
  Transform& b = NewTransform("b");
  int completions = 0;
  Tweens::LocalMove(a, {10, 0, 0}, 1.0f).SetId(7).OnComplete([&] { ++completions; });
  Tweens::LocalMove(b, {10, 0, 0}, 1.0f).SetId(7).OnComplete([&] { ++completions; });
  Tweens::Scale(a, 2.0f, 1.0f).SetId(8);
  EXPECT_TRUE(Tweens::IsTweening(7));
  Seconds(0.25);

  // Both moves share id 7, so one call ends them both and runs each completion once. The scale
  // tween on the same transform has id 8 and is left alone.
  EXPECT_EQ(Tweens::Kill(7, true), 2);  // jump to the end and complete
  EXPECT_EQ(a.LocalPosition().x, 10.0f);
  EXPECT_EQ(b.LocalPosition().x, 10.0f);
  EXPECT_EQ(completions, 2);
  EXPECT_FALSE(Tweens::IsTweening(7));
  EXPECT_TRUE(Tweens::IsTweening(8));

  const float scale = a.LocalScale().x;
  EXPECT_EQ(Tweens::Kill(8), 1);  // stop where it is
  Seconds(0.5);
  EXPECT_EQ(a.LocalScale().x, scale);
  EXPECT_EQ(Tweens::Kill(0), 0) << "0 is no id";
  EXPECT_EQ(Tweens::Kill(12345), 0);
}

TEST_F(TweenTest, KillByTargetLeavesOtherTargetsRunning) {
  Transform& a = NewTransform("a");
  Transform& b = NewTransform("b");
  Tweens::LocalMove(a, {1, 0, 0}, 1.0f);
  Tweens::Scale(a, 2.0f, 1.0f);
  Tweens::LocalMove(b, {1, 0, 0}, 1.0f);
  EXPECT_TRUE(Tweens::IsTweening(a));
  EXPECT_EQ(Tweens::Kill(a), 2);
  EXPECT_FALSE(Tweens::IsTweening(a));
  EXPECT_TRUE(Tweens::IsTweening(b));
  Seconds(1.0);
  // The tweens were killed before their first frame, so nothing was ever written and x is still
  // exactly 0.
  EXPECT_EQ(a.LocalPosition().x, 0.0f);
  EXPECT_EQ(b.LocalPosition().x, 1.0f);
}

TEST_F(TweenTest, SequencesRunStepsInOrderWithIntervalsAndCallbacks) {
  Transform& t = NewTransform();
  Group& group = t.GetGameObject().AddComponent<Group>();
  std::vector<std::string> log;
  int id = 0;
  Sequence sequence = Tweens::NewSequence().SetId(42);
  id = sequence.Id();
  // The punch runs from 0 to 0.25 s, the move and the fade joined to it from 0.25 to 0.75, and the
  // interval ends at 1.0. Join starts with the step before it, so the fade adds nothing to the
  // duration.
  sequence.Append(Tweens::PunchScale(t, {0.1f, 0.1f, 0.1f}, 0.25f, 1, 1.0f))
      .AppendCallback([&] { log.push_back("punched at " + std::to_string(t.LocalScale().x)); })
      .Append(Tweens::LocalMove(t, {0, 200, 0}, 0.5f))
      .Join(Tweens::Fade(group, 0.5f, 0.5f))
      .AppendInterval(0.25f)
      .AppendCallback([&] {
        log.push_back("done");
        id = 0;  // the holder's way of saying "nothing runs"
      });
  EXPECT_FLOAT_EQ(sequence.Duration(), 1.0f);
  // 0 means "no id", so the answer is false even though the steps of the running sequence were
  // given no id.
  EXPECT_FALSE(TweenManager::Instance().IsTweening(0));
  Seconds(0.25);
  // The logged scale proves the order within the frame: the punch had put the scale back to 1
  // before the callback read it.
  EXPECT_EQ(log, (std::vector<std::string>{"punched at 1.000000"}));
  EXPECT_TRUE(Tweens::IsTweening(t)) << "a tween in a running sequence animates its target";
  Seconds(0.5);
  EXPECT_NEAR(t.LocalPosition().y, 200.0f, 1e-3f);
  EXPECT_NEAR(group.alpha, 0.5f, 1e-5f);
  EXPECT_EQ(log.size(), 1u) << "the interval holds the last callback";
  Seconds(0.25);
  EXPECT_EQ(log.back(), "done");
  EXPECT_EQ(id, 0);
  EXPECT_FALSE(sequence.IsActive());
  EXPECT_FALSE(Tweens::IsTweening(42));
}

TEST_F(TweenTest, ALongStepStillPlaysASequenceInOrder) {
  std::vector<int> order;
  float value = 0.0f;
  Tweens::NewSequence()
      .AppendCallback([&] { order.push_back(1); })
      .Append(Tweens::To([&] { return value; }, [&](float v) { value = v; }, 5.0f, 0.1f).OnComplete([&] { order.push_back(2); }))
      .AppendInterval(1.0f)
      .AppendCallback([&] { order.push_back(3); })
      .OnComplete([&] { order.push_back(4); });
  // One 10 s update covers the whole 1.1 s sequence. Each step must be finished and its callback
  // run before the next one starts, or the order below would change.
  TweenManager::Instance().Update(10.0f, 10.0f);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(value, 5.0f);
}

TEST_F(TweenTest, KillingASequenceByIdStopsItsSteps) {
  Transform& t = NewTransform();
  bool called = false;
  Tween move = Tweens::LocalMove(t, {1, 0, 0}, 1.0f);
  Tweens::NewSequence().SetId(5).Append(move).AppendCallback([&] { called = true; });
  EXPECT_EQ(Tweens::Kill(t), 0) << "the tween belongs to its sequence now";
  Seconds(0.5);
  Tweens::Kill(5);
  Seconds(1.0);
  EXPECT_FALSE(called);
  EXPECT_LT(t.LocalPosition().x, 1.0f);
  // The refusal outlasts the sequence: the one that owned this tween was killed through id 5
  // above, and the handle still cannot be appended again.
  EXPECT_THROW(Tweens::NewSequence().Append(move), std::logic_error) << "one sequence per tween";
}

TEST_F(TweenTest, PunchAndShakeReturnToRest) {
  Transform& t = NewTransform();
  t.SetLocalPosition({2, 3, 0});
  t.SetLocalScale({1, 1, 1});
  // The three effects work on scale, position and rotation, so they can run on one transform
  // without overwriting each other.
  Tweens::PunchScale(t, {0.2f, 0.2f, 0.2f}, 0.2f, 10, 1.0f);
  Tweens::ShakePosition(t, 0.25f, 0.25f, 10, 90.0f);
  Tweens::PunchRotation(t, {0, 0, 30}, 0.5f, 3, 1.0f);
  bool moved = false;
  float largest = 0.0f;
  // 40 frames are 0.625 s, enough for the longest effect of 0.5 s to end and restore its rest
  // value.
  for (int frame = 0; frame < 40; ++frame) {
    harness.Step();
    moved = moved || (t.LocalPosition() - Vector3{2, 3, 0}).magnitude() > 0.01f;
    largest = std::max(largest, t.LocalScale().x);
  }
  EXPECT_TRUE(moved);
  EXPECT_GT(largest, 1.1f);
  // The punch may add at most its own strength to the rest scale: 1 + 0.2, plus a rounding margin.
  EXPECT_LE(largest, 1.2f + 1e-4f);
  ExpectNear(t.LocalPosition(), {2, 3, 0});
  ExpectNear(t.LocalScale(), {1, 1, 1});
  // An angle at rest may read back as just under 360 instead of 0; the difference between angles
  // treats both as the same.
  EXPECT_NEAR(Mathf::DeltaAngle(t.LocalEulerAngles().z, 0.0f), 0.0f, 1e-3f);
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
}

TEST_F(TweenTest, PunchWithoutVibrationStillSpringsBack) {
  Transform& t = NewTransform();
  Tweens::PunchScale(t, {0.1f, 0.1f, 0.1f}, 0.1f, 0, 1.0f);
  // Three frames are about 0.047 s, close to the middle of the 0.1 s punch, where the scale must
  // be off its rest value.
  harness.Step(3);
  EXPECT_GT(t.LocalScale().x, 1.0f);
  Seconds(0.1);
  ExpectNear(t.LocalScale(), {1, 1, 1});
}

TEST_F(TweenTest, ADestroyedTargetStopsItsTweensWithoutCallbacks) {
  Transform& t = NewTransform();
  Group& group = t.GetGameObject().AddComponent<Group>();
  bool called = false;
  Tweens::LocalMove(t, {5, 0, 0}, 1.0f).OnComplete([&] { called = true; });
  // The group sits on the same object as the transform, so one Destroy takes away the targets of
  // both tweens and of the first sequence step.
  Tween fade = Tweens::Fade(group, 0.0f, 1.0f);
  Transform& other = NewTransform("other");
  Tweens::NewSequence().Append(Tweens::Fade(group, 0.5f, 0.5f)).Append(Tweens::LocalMove(other, {1, 0, 0}, 0.5f));
  Seconds(0.25);
  Object::Destroy(t.GetGameObject());
  Seconds(1.0);  // would touch freed memory if the tweens ran on (the sanitizer build checks)
  EXPECT_FALSE(called);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FLOAT_EQ(other.LocalPosition().x, 1.0f) << "the sequence goes on without the dead step";
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
}

TEST_F(TweenTest, AFailingCallbackIsReportedAndTheOthersGoOn) {
  std::vector<std::string> lines;
  Log::SetCapture([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
  float a = 0.0f;
  float b = 0.0f;
  Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 0.1f).SetId(3).OnComplete([] { throw std::runtime_error("boom"); });
  Tweens::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 0.2f);
  Seconds(0.25);
  // The capture writes into the local `lines`. It is removed before the checks because a failed
  // ASSERT returns at once and would leave the log pointing at a dead vector.
  Log::SetCapture(nullptr);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 1.0f);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("tween 3 failed: boom"), std::string::npos) << lines[0];
}

TEST_F(TweenTest, TweensMadeByACompletionStartInTheNextFrame) {
  float value = 0.0f;
  Tween second;
  Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.0f).OnComplete([&] {
    second = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 2.0f, 0.0f);
  });
  harness.Step();
  EXPECT_EQ(value, 1.0f);
  // It has zero duration too, yet the update that created it must not run it. Otherwise `value`
  // would already be 2, and completions that keep making such tweens could hold up the frame.
  EXPECT_TRUE(second.IsActive());
  harness.Step();
  EXPECT_EQ(value, 2.0f);
}

TEST_F(TweenTest, GraphicsGroupsAndCountersThroughTheirOwnAccessors) {
  GameObject& object = GameObject::Create("ui");
  Tinted& tinted = object.AddComponent<Tinted>();
  Label& label = object.AddComponent<Label>();
  Tweens::ColorTo(tinted, Color::red, 0.5f);
  Tweens::Counter(label, 0, 1234567, 1.0f);
  Seconds(0.5);
  EXPECT_EQ(tinted.color, Color::red);
  Tweens::Fade(tinted, 0.0f, 0.5f);
  Seconds(0.5);
  // The fade changes only the alpha and keeps the red that the colour tween left behind.
  EXPECT_EQ(tinted.color, Color::red.WithAlpha(0.0f));
  // The counter started together with the colour tween and needs both half seconds. 1234567 is
  // below 2^24, so even a float holds it exactly.
  EXPECT_EQ(label.text, "1,234,567");
  Speaker& speaker = object.AddComponent<Speaker>();
  Tweens::Fade(speaker, 0.0f, 0.5f);  // the music fading out at the end of a battle
  Seconds(0.5);
  EXPECT_EQ(speaker.volume, 0.0f);
  EXPECT_EQ(Tweens::CounterText(1234.4f, false), "1234");
}

TEST_F(TweenTest, SnappingRoundsToWholeUnits) {
  Vector2 at{0, -1000};
  Tweens::To([&] { return at; }, [&](Vector2 v) { at = v; }, Vector2{0, 0}, 0.5f).SetSnapping();
  // Seven frames are 0.109 s of 0.5 s, where the default ease would give about -610.35. The value
  // is therefore whole only if it was rounded.
  harness.Step(7);
  EXPECT_EQ(at.y, std::nearbyint(at.y));
  EXPECT_LT(at.y, 0.0f);
}

// Uses no fixture, because the test itself decides when an engine starts and ends. `value` is
// declared outside the block so that it outlives the tween writing to it.
TEST(TweenEngineTest, TweensEndWithTheirEngine) {
  float value = 0.0f;
  {
    EngineHarness harness;
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 10.0f);
    harness.Step();
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 1);
  }
  // The manager can still be asked after its engine is gone, and the 10 s tween that was left
  // running has been dropped.
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
  EngineHarness next;
  Tweens::To([&] { return value; }, [&](float v) { value = v; }, 5.0f, 0.0f);
  next.Step();
  EXPECT_EQ(value, 5.0f) << "a new engine runs new tweens";
}

}  // namespace
}  // namespace eng
