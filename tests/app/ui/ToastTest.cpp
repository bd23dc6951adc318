/*
 * Exercises the alerter in a headless scene. A Show call puts a localized text in the queue, and
 * stepping the harness moves texts from there onto toast objects under the alerter's transform.
 * The tests watch both ends, along with a counter fed by the alerted event, so they check the
 * queue straight after Show and the screen after stepping. The last test runs without the fixture,
 * and so without an alerter.
 */
#include <gtest/gtest.h>

#include "app/ui/LayoutChecks.h"
#include "app/ui/ScreenZones.h"
#include "app/ui/UIAlerter.h"
#include "app/ui/UiWorld.h"
#include "platform/ui/Text.h"

namespace {

class ToastTest : public UiWorld {
 protected:
  ToastTest() {
    _listening = EventBus::Instance().alerted.Subscribe([this] { ++shown; });
  }
  UIAlerter& Alerter() { return *UIAlerter::Instance(); }
  // The toasts on screen, with their texts.
  std::vector<std::string> OnScreen() {
    std::vector<std::string> texts;
    const eng::Transform& root = Alerter().GetTransform();
    for (std::size_t i = 0; i < root.ChildCount(); ++i) {
      const eng::GameObject& toast = root.GetChild(i).GetGameObject();
      if (toast.ActiveSelf()) texts.push_back(toast.GetComponentInChildren<eng::Text>(true)->GetText());
    }
    return texts;
  }

  int shown = 0;
  EventSubscription _listening;
};

TEST_F(ToastTest, AnEqualTextWaitingIsQueuedOnceAndMayQueueAgainOnceShown) {
  // Two toasts first, so that the third and fourth wait.
  UIAlerter::Show("CONTEXT_YES");
  for (int i = 0; i < 3; ++i) UIAlerter::Show("CONTEXT_NOTIFICATION_BATTLE_INVITATION_MESSAGE", {"Kim"});
  const std::string invitation = Localization::Current().GetFormat("CONTEXT_NOTIFICATION_BATTLE_INVITATION_MESSAGE", "Kim");
  // No frame has run yet, so both texts still wait: four calls leave two entries, because the
  // three invitations are equal.
  EXPECT_EQ(Alerter().Queue(), (std::deque<std::string>{Text("CONTEXT_YES"), invitation}));
  // The first toast starts at once and the second half a second later, so 0.6 s covers both and
  // empties the queue.
  harness.StepSeconds(0.6);
  EXPECT_EQ(shown, 2);
  EXPECT_TRUE(Alerter().Queue().empty());
  UIAlerter::Show("CONTEXT_NOTIFICATION_BATTLE_INVITATION_MESSAGE", {"Kim"});
  EXPECT_EQ(Alerter().Queue().size(), 1u) << "shown already, so it queues again";
}

TEST_F(ToastTest, ToastsStartHalfASecondApartOverlapAndAreReused) {
  const char* keys[] = {"CONTEXT_YES", "CONTEXT_NO", "CONTEXT_CONFIRM", "CONTEXT_MISSION", "CONTEXT_NOTICE"};
  for (const char* key : keys) UIAlerter::Show(key);
  harness.Step();
  EXPECT_EQ(shown, 1) << "the first starts at once";
  EXPECT_EQ(OnScreen(), std::vector<std::string>{Text("CONTEXT_YES")});
  harness.StepSeconds(0.5);
  EXPECT_EQ(shown, 2);
  harness.StepSeconds(0.5);
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(OnScreen().size(), 3u) << "each stays 1.25 s, so three overlap";
  // Starts fall at about 0, 0.5, 1, 1.5 and 2 s. By 3 s all five have started, and the last one
  // ends near 3.25 s, within the wait that follows.
  harness.StepSeconds(2.0);
  EXPECT_EQ(shown, 5);
  harness.StepSeconds(1.5);
  EXPECT_TRUE(OnScreen().empty());
  const std::size_t made = Alerter().GetTransform().ChildCount();
  EXPECT_LE(made, 3u) << "idle toasts are reused";
  UIAlerter::Show("CONTEXT_YES");
  harness.StepSeconds(0.1);
  EXPECT_EQ(Alerter().GetTransform().ChildCount(), made);
}

TEST_F(ToastTest, ARisingToastEndsUpAndFadedOut) {
  UIAlerter::Show("CONTEXT_YES");
  harness.Step();
  const eng::GameObject& toast = Alerter().GetTransform().GetChild(0).GetGameObject();
  const eng::Handle<eng::GameObject> handle(const_cast<eng::GameObject&>(toast));
  harness.StepSeconds(0.75);
  EXPECT_NEAR(toast.GetTransform().LocalPosition().y, 200.0f, 0.01f);
  // 0.75 + 0.6 = 1.35 s in all, just past the 1.25 s a toast stays.
  harness.StepSeconds(0.6);
  EXPECT_FALSE(handle->ActiveSelf()) << "back in the pool";
}

// Over the lobby, balloons float above the avatars' heads: a toast keeps to the low band above
// the bottom bar for its whole rise, and is only as wide as its text needs.
TEST_F(ToastTest, AToastRisesInTheBandAboveTheBottomBarAndFitsItsText) {
  const layout::Window window{1920, 1080};
  UIAlerter::Show("CONTEXT_YES");
  UIAlerter::Show("ALERTER_TOO_FAST_CHAT_REQUEST");
  harness.Step();
  const eng::GameObject& brief = Alerter().GetTransform().GetChild(0).GetGameObject();
  harness.Step();
  const eng::Rect start = layout::OnScreen(brief);
  EXPECT_GE(start.yMin(), layout::Zone(&ScreenZones::BottomBar, window).yMax() - 0.5f);
  // The second toast starts half a second after the first, so child 1 exists only after this wait.
  // The next 0.3 s leaves the first about 0.9 s old: risen, but still on screen to be measured.
  harness.StepSeconds(0.6);
  const eng::GameObject& longer = Alerter().GetTransform().GetChild(1).GetGameObject();
  harness.StepSeconds(0.3);
  const eng::Rect risen = layout::OnScreen(brief);
  EXPECT_LT(risen.yMax(), layout::Screen(window).center().y) << "in the lower half of the screen";
  EXPECT_TRUE(layout::Inside(risen, layout::Screen(window)));
  EXPECT_LT(risen.width, layout::OnScreen(longer).width) << "a short text, a narrow toast";
  EXPECT_EQ(layout::UnfitTexts(longer), std::vector<std::string>{});
}

TEST_F(ToastTest, ArgumentsFormatTheTextAndAFaultyFormatIsDropped) {
  // Two arguments fill the text and one is too few, so nothing is queued. With six, or with none,
  // the text is queued as it stands, without formatting.
  const struct {
    const char* key;
    std::vector<eng::FormatArg> args;
    std::optional<std::string> queued;
  } cases[] = {
      {"AGO_TIME_DAY_HOUR", {1, 2}, Localization::Current().GetFormat("AGO_TIME_DAY_HOUR", 1, 2)},
      {"AGO_TIME_DAY_HOUR", {1}, std::nullopt},
      {"AGO_TIME_DAY_HOUR", {1, 2, 3, 4, 5, 6}, Text("AGO_TIME_DAY_HOUR")},
      {"AGO_TIME_DAY_HOUR", {}, Text("AGO_TIME_DAY_HOUR")},
  };
  for (const auto& c : cases) {
    UIAlerter::Show(c.key, c.args);
    if (c.queued) {
      ASSERT_EQ(Alerter().Queue().size(), 1u) << c.args.size() << " arguments";
      EXPECT_EQ(Alerter().Queue().back(), *c.queued);
    } else {
      EXPECT_TRUE(Alerter().Queue().empty()) << c.args.size() << " arguments";
    }
    // Empties the queue, so that the next case starts from zero and its equal text is not taken
    // for a waiting duplicate.
    harness.StepSeconds(0.6);
  }
}

TEST_F(ToastTest, AResultCodeShowsItsErrorText) {
  UIAlerter::Show(Protocol::SessionExpired);
  EXPECT_EQ(Alerter().Queue().back(), Text("ERROR_SessionExpired"));
}

// A plain TEST builds no overlays, so Instance() is null and Show has to return without queuing.
TEST(ToastWithoutAlerter, ShowDoesNothing) {
  eng::EngineHarness harness;
  EXPECT_EQ(UIAlerter::Instance(), nullptr);
  UIAlerter::Show("CONTEXT_YES");
  harness.Step();
}

}  // namespace
