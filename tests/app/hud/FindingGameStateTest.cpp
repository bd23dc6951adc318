/*
 * Drives the widget that shows a running search or a wait for an opponent, using bus events, taps
 * and a stepped clock. Starting events show it with a type and a text, and ending events hide it.
 * A cancel sends a request, which the tests then answer by hand with a good or a failed packet, so
 * the moment between asking and the server's answer can be checked too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "HudWorld.h"
#include "net/IGameRequest.h"
#include "net/PacketReader.h"

namespace {

class FindingGameStateTest : public HudWorld {
 protected:
  UIFindingGameStateWidget& widget = Widget<UIFindingGameStateWidget>();

  // An acknowledgement with 1 as its first argument and an empty binary as its body, which Process
  // accepts by returning true.
  static PacketReader Ok() {
    const sio::Bytes empty;
    return PacketReader(sio::Packet(sio::PacketType::BinaryAck, "", {1, sio::Binary(empty)}, {empty}));
  }
  // The same kind of answer with 300 in place of 1, for which Process returns false.
  static PacketReader Failed() { return PacketReader(sio::Packet(sio::PacketType::Ack, "", {300, std::string("{}")})); }
  bool Shown() const { return widget.GetGameObject().ActiveSelf(); }
};

// Pairs each of the five ending events with both starting events, so any ending must close either
// kind of wait, even one that belongs to the other.
TEST_F(FindingGameStateTest, StartingEventsShowItByTypeAndEndingEventsHideIt) {
  EventBus& bus = EventBus::Instance();
  EXPECT_FALSE(Shown()) << "hidden when the scene starts";
  const struct {
    const char* name;
    std::function<void()> end;
  } ends[] = {
      {"disconnected", [&] { bus.disconnected.Raise(); }},
      {"matchmakingSucceed", [&] { bus.matchmakingSucceed.Raise(Core::BattleInfo()); }},
      {"matchmakingStopped", [&] { bus.matchmakingStopped.Raise(); }},
      {"matchmakingCanceled", [&] { bus.matchmakingCanceled.Raise(std::string("timeout")); }},
      {"customBattleDestroyed", [&] { bus.customBattleDestroyed.Raise(); }},
  };
  for (const auto& end : ends) {
    SCOPED_TRACE(end.name);
    bus.matchmakingStarted.Raise();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(widget.GetType(), UIFindingGameStateWidget::Type::Matchmaking);
    EXPECT_EQ(widget.descText->GetText(), Text("CONTEXT_FINDING_OPPONENT"));
    end.end();
    EXPECT_FALSE(Shown());
    // The type is checked as well as the visibility, so an old type cannot pass for the one the
    // next start sets.
    EXPECT_EQ(widget.GetType(), UIFindingGameStateWidget::Type::None);

    bus.customBattleCreated.Raise();
    EXPECT_EQ(widget.GetType(), UIFindingGameStateWidget::Type::Custom);
    EXPECT_EQ(widget.descText->GetText(), Text("CONTEXT_WAITING_OPPONENT"));
    end.end();
    EXPECT_FALSE(Shown());
  }
}

// At 2.4 seconds the text reads 2, and at 2.4 + 0.2 = 2.6 it reads 3, which cutting off the
// fraction would not give.
TEST_F(FindingGameStateTest, TheElapsedSecondsRoundToTheNearestWholeSecondFromTheLastShow) {
  harness.StepSeconds(5.0);  // the game clock is well past zero: counted from the show
  EventBus::Instance().matchmakingStarted.Raise();
  harness.StepSeconds(2.4);
  EXPECT_EQ(widget.elapsedTimeText->GetText(), "2");
  harness.StepSeconds(0.2);
  EXPECT_EQ(widget.elapsedTimeText->GetText(), "3");
  EventBus::Instance().matchmakingStarted.Raise();
  // One step lets the text be written again after the restart.
  harness.Step();
  EXPECT_EQ(widget.elapsedTimeText->GetText(), "0") << "a new show starts the count again";
}

// The limit is counted from the show: 1.5 seconds is refused with a toast, and 1.5 + 0.5 = 2.0 is
// already allowed.
TEST_F(FindingGameStateTest, ACancelWithinTwoSecondsIsRefusedLaterTheStopIsSentAndItsSuccessHides) {
  EventBus::Instance().matchmakingStarted.Raise();
  harness.StepSeconds(1.5);
  widget.OnClickCancel();
  EXPECT_EQ(widget.CancelRequest(), nullptr) << "nothing sent";
  EXPECT_EQ(Toasts(), std::vector<std::string>{Text("ALERTER_NOT_ALLOWED_TOO_FAST_CANCEL")});

  harness.StepSeconds(0.5);
  // Goes through the real button, so its link to the cancel is tested along with the limit.
  Tap(Child(widget, "CancelButton"));
  ASSERT_NE(widget.CancelRequest(), nullptr);
  EXPECT_EQ(widget.CancelRequest()->Type(), EventType::StopMatchmakingReq);
  EXPECT_TRUE(Shown());

  EXPECT_FALSE(widget.CancelRequest()->Process(Failed()));
  EXPECT_TRUE(Shown()) << "a failed cancel leaves the search on screen";

  // Allowed at once after the failure, since the pacing counts from the show and not from the last
  // try.
  widget.OnClickCancel();
  EXPECT_TRUE(widget.CancelRequest()->Process(Ok()));
  EXPECT_FALSE(Shown());
}

// The invitee's refusal ends the wait however soon it comes; only the player's own cancel is paced.
TEST_F(FindingGameStateTest, ARejectedInvitationDestroysTheCustomBattleWhateverThePacing) {
  // Two waits inside the two-second limit and one beyond it, all of which must end the same way.
  for (const double after : {0.0, 1.0, 2.5}) {
    SCOPED_TRACE(after);
    EventBus::Instance().customBattleCreated.Raise();
    harness.StepSeconds(after);
    EventBus::Instance().customBattleInviteRejected.Raise();
    const std::vector<std::string> toasts = Toasts();
    // Searched rather than compared as a whole, so other toasts in the list do not matter.
    EXPECT_NE(std::find(toasts.begin(), toasts.end(), Text("ALERTER_CUSTOM_BATTLE_INVITE_REJECTED")), toasts.end());
    EXPECT_EQ(std::find(toasts.begin(), toasts.end(), Text("ALERTER_NOT_ALLOWED_TOO_FAST_CANCEL")), toasts.end());
    ASSERT_NE(widget.CancelRequest(), nullptr);
    EXPECT_EQ(widget.CancelRequest()->Type(), EventType::DestroyCustomBattle);
    EXPECT_TRUE(Shown()) << "until the server has destroyed it";
    EXPECT_TRUE(widget.CancelRequest()->Process(Ok()));
    EXPECT_FALSE(Shown());
  }
}

TEST_F(FindingGameStateTest, ARejectionMeansNothingWhileMatchmaking) {
  EventBus::Instance().matchmakingStarted.Raise();
  // Three seconds is past the cancel limit, so the missing request cannot be put down to the
  // pacing.
  harness.StepSeconds(3.0);
  EventBus::Instance().customBattleInviteRejected.Raise();
  EXPECT_EQ(widget.CancelRequest(), nullptr);
  EXPECT_TRUE(Shown());
}

}  // namespace
