/*
 * Checks three parts of the battle HUD: the clock, the containers that appear by battle kind, and
 * the score label that counts up. The tests set the battle's state directly and raise the matching
 * event or run frames, then read the text or the active flag. Components that need their fields
 * when they become active are built on an inactive object and switched on once wired.
 */
#include <gtest/gtest.h>

#include "../hand/HandFixture.h"
#include "battle/presentation/hud/UIBattleScoreInfo.h"
#include "battle/presentation/hud/UIBattleTimer.h"
#include "battle/presentation/hud/UIBattleWidget.h"
#include "platform/anim/Tweens.h"
#include "platform/ui/Text.h"

namespace hand_test {
namespace {

TEST(BattleClockText, CountsBegunSecondsUpAndWholeSecondsDown) {
  // At 20 ticks a second the elapsed time rounds up and the remaining time rounds down: 21 ticks
  // have begun a second second, 00:02, but leave only 1 whole second.
  struct Case {
    int ticks;
    std::string elapsed, remaining;
  } cases[] = {
      {0, "00:00", "0"},   {1, "00:01", "0"},     {20, "00:01", "1"},
      {21, "00:02", "1"},  {1200, "01:00", "60"}, {72000, "60:00", "3600"},  // minutes never wrap
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UIBattleTimer::ElapsedText(c.ticks, 20), c.elapsed) << c.ticks;
    EXPECT_EQ(UIBattleTimer::RemainingText(c.ticks, 20), c.remaining) << c.ticks;
  }
}

class BattleHudTest : public HandTest {
 protected:
  UIBattleTimer& MakeTimer() {
    eng::GameObject& object = eng::GameObject::Create("Timer", controls->GetTransform().Parent());
    eng::Text& text = eng::UIBuilder::CreateText("Time", object.GetTransform(), {}, {200.0f, 60.0f}, "", 40.0f);
    eng::RectTransform& fever = eng::UIBuilder::CreateRect("Fever", object.GetTransform());
    // Kept inactive until the text, the fever object and the context are set, so that activation
    // finds them all in place.
    object.SetActive(false);
    UIBattleTimer& timer = object.AddComponent<UIBattleTimer>();
    timer.timeText = &text;
    timer.feverStateObj = &fever.GetGameObject();
    timer.SetContext(context.get());
    object.SetActive(true);
    return timer;
  }
};

TEST_F(BattleHudTest, ClockCountsUpUntilFeverThenShowsTheSecondsLeft) {
  StartBattle("Practice", false);
  UIBattleTimer& timer = MakeTimer();
  EXPECT_EQ(timer.timeText->GetText(), "00:00");
  EXPECT_FALSE(timer.feverStateObj->ActiveSelf());
  ASSERT_GT(GetBattle().FeverStartTick(), 0);

  GetBattle().SetState(BattleState::Playing);
  FramesUntil([&] { return GetBattle().Tick() >= 2; });
  EXPECT_EQ(timer.timeText->GetText(), "00:01") << "a begun second counts";

  // Jumps straight to the start of fever. Setting the tick is not enough for the test, so it
  // raises both events itself: one for the fever state, one for the new tick.
  GetBattle().SetTick(GetBattle().FeverStartTick());
  Events().feverStarted.Raise();
  Events().tickIncreased.Raise(GetBattle().Tick());
  EXPECT_TRUE(timer.feverStateObj->ActiveSelf());
  const int tps = context->Balance().TickPerSecond();
  // The integer division drops a begun second, the same rounding as RemainingText.
  EXPECT_EQ(timer.timeText->GetText(), std::to_string((GetBattle().EndTick() - GetBattle().Tick()) / tps));

  GetBattle().SetFeverStartTick(0);  // no fever: counts up all the way
  Events().tickIncreased.Raise(GetBattle().Tick());
  EXPECT_EQ(timer.timeText->GetText(), UIBattleTimer::ElapsedText(GetBattle().Tick(), tps));
}

TEST_F(BattleHudTest, ContainersShowTheSetOfTheBattleKind) {
  auto& canvas = *controls->GetTransform().Parent();
  UIBattleWidget& coopSet = eng::UIBuilder::CreateRect("Coop", canvas).GetGameObject().AddComponent<UIBattleWidget>();
  UIBattleWidget& otherSet = eng::UIBuilder::CreateRect("Other", canvas).GetGameObject().AddComponent<UIBattleWidget>();
  coopSet.coop = true;
  for (UIBattleWidget* set : {&coopSet, &otherSet}) {
    set->SetContext(context.get());
    set->Initialize();
    // Both sets start hidden, so whatever shows below was shown by the view change.
    set->Hide();
  }
  struct Case {
    const char* type;
    ViewType next;
    bool coopShown, otherShown;
  } cases[] = {
      {"Coop", ViewType::Battle, true, false},
      {"Dual", ViewType::Battle, false, true},
      {"Practice", ViewType::Battle, false, true},
      {"Coop", ViewType::Main, false, false},
  };
  for (const Case& c : cases) {
    // The battle is bound before the event because its kind decides which set appears. The last
    // row binds a Coop battle but goes to Main, where neither may show.
    GetBattle().Bind(battle_harness::MakeBattleInfo(c.type, 3, true));
    Events().viewChanged.Raise({ViewType::Main, c.next, 0.0f});
    EXPECT_EQ(coopSet.GetGameObject().ActiveSelf(), c.coopShown) << c.type;
    EXPECT_EQ(otherSet.GetGameObject().ActiveSelf(), c.otherShown) << c.type;
  }
}

TEST_F(BattleHudTest, ScoreCountsUpFromTheLabelReadAsAPlainNumber) {
  StartBattle("Coop", false);
  eng::GameObject& object = eng::GameObject::Create("Score", controls->GetTransform().Parent());
  eng::Text& label = eng::UIBuilder::CreateText("Text", object.GetTransform(), {}, {300.0f, 60.0f}, "", 40.0f);
  object.SetActive(false);
  UIBattleScoreInfo& score = object.AddComponent<UIBattleScoreInfo>();
  score.scoreText = &label;
  score.SetContext(context.get());
  // The score is set before activation, so the label must show 1200 at once without counting up to
  // it.
  GetBattle().SetScore(1200);
  object.SetActive(true);
  EXPECT_EQ(label.GetText(), eng::Tweens::CounterText(1200.0f, true));

  struct Case {
    int from, to;
    float halfway;  // shown after half the count: a grouped label counts from 0
  } cases[] = {{1200, 1500, 750.0f}, {0, 300, 150.0f}};
  for (const Case& c : cases) {
    // Writes the starting number into the label itself, because the count starts from what the
    // label shows and not from the previous score.
    label.SetText(eng::Tweens::CounterText(static_cast<float>(c.from), true));
    GetBattle().SetScore(c.to);
    Frames(1);
    Seconds(0.5);
    const std::string mid = label.GetText();
    Seconds(1.0);
    EXPECT_EQ(label.GetText(), eng::Tweens::CounterText(static_cast<float>(c.to), true)) << c.to;
    EXPECT_NE(mid, eng::Tweens::CounterText(static_cast<float>(c.from), true)) << "counting " << c.to;
    // Keeps the digits only, since std::stoi would stop at a group separator and read just the
    // first group.
    std::string digits;
    for (char ch : mid) {
      if (ch >= '0' && ch <= '9') digits += ch;
    }
    // A count from 1200 to 1500 could never show less than 1200, so a smaller number halfway
    // proves the start from 0. From 0 to 300 it is enough that the count has begun.
    if (c.from >= 1000) {
      EXPECT_LT(std::stoi(digits), c.from) << "started from 0, not from " << c.from;
    } else {
      EXPECT_GT(std::stoi(digits), 0);
    }
  }
}

}  // namespace
}  // namespace hand_test
