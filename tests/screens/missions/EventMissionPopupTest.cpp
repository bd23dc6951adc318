/*
 * Tests the event-mission popup against events placed before, around and after the present moment.
 * Tests write events into the balance and load it, optionally set the player's progress, then show
 * the popup and read its event list, its info panel and its mission list. Loading must come before
 * showing, and time is stepped before filled mission lists are read. One test without the fixture
 * checks the built-in balance document itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/startup/AppScenes.h"
#include "app/ui/ScreenLinks.h"
#include "foundation/balance/BalanceDataJson.h"
#include "foundation/balance/BuiltInText.h"
#include "foundation/localization/Localization.h"
#include "foundation/localization/LocalizationUtils.h"
#include "screens/missions/MissionWorld.h"
#include "screens/missions/UIEventMissionListPopup.h"
#include "screens/missions/UIMissionPopup.h"

namespace {

using Ids = std::vector<int>;
constexpr auto Event = MissionCategory::Event;
// In milliseconds, the unit of the event times.
constexpr std::int64_t Hour = 3600 * 1000LL;

class EventMissionPopupTest : public MissionWorld {
 protected:
  // Both missions belong to the event: mission 1 needs two dual wins and mission 2 needs nine
  // plays. A record with two or more dual wins and no plays therefore makes mission 1 claimable
  // and leaves mission 2 open.
  EventMissionData EventOf(int id, std::int64_t start, std::int64_t end) {
    EventMissionData event;
    event.id = id;
    event.startTime = start;
    event.endTime = end;
    event.bg = 1;
    event.missions = {Mission(Event, 1, MissionType::DualWinCount, 2, id), Mission(Event, 2, MissionType::PlayCount, 9, id)};
    return event;
  }
  static Ids EventIds(const UIEventMissionListPopup& popup) {
    Ids ids;
    for (const auto* item : popup.eventMissionList->Items()) ids.push_back(item->Source().id);
    return ids;
  }
};

// Show returns null when there is nothing to list, so callers must check the pointer before using
// it.
TEST_F(EventMissionPopupTest, WithoutEventsNothingOpens) {
  EXPECT_EQ(UIEventMissionListPopup::Show(), nullptr);
  EXPECT_EQ(Open<UIEventMissionListPopup>(), nullptr);
}

// Event 1 ended an hour ago, event 2 is running and event 3 starts in two hours. Three dual wins
// against a goal of two make a mission of event 2 claimable, which lights its badge and no other.
TEST_F(EventMissionPopupTest, ListsEventsNotEndedAndShowsTheFirstWithItsMissions) {
  world.balance->mission.eventMissions = {EventOf(1, now - 2 * Hour, now - Hour), EventOf(2, now - Hour, now + 5 * Hour),
                                          EventOf(3, now + 2 * Hour, now + 9 * Hour)};
  // The edited balance has to be loaded again before the popup is shown, so that the popup works
  // from these events.
  world.LoadBalance();
  Core::EventMissionRecord record;
  record.eventId = 2;
  record.dualWinCount = 3;
  SetProgress({}, {}, {record});

  UIEventMissionListPopup* popup = UIEventMissionListPopup::Show();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(EventIds(*popup), (Ids{2, 3})) << "an ended event is left out, one still to start is listed";
  const auto items = popup->eventMissionList->Items();
  EXPECT_TRUE(items[0]->selected->ActiveSelf());
  EXPECT_FALSE(items[0]->deselected->ActiveSelf());
  EXPECT_FALSE(items[1]->selected->ActiveSelf());
  EXPECT_TRUE(items[0]->badge->ActiveSelf());
  EXPECT_FALSE(items[1]->badge->ActiveSelf());

  const UIEventMissionInfo& info = *popup->eventMissionInfo;
  EXPECT_EQ(info.Source().id, 2);
  EXPECT_EQ(info.eventNameText->GetText(), LocalizationUtils::MakeEventMissionName(2));
  EXPECT_FALSE(info.closedState->ActiveSelf());
  EXPECT_EQ(info.endTimeText->GetText(), Localization::Current().GetFormat("END_TIME_HOUR_MIN", 5, 0));
  // The missions are given half a second to appear before the list is read.
  harness().StepSeconds(0.5);
  EXPECT_EQ(IdsOf(*popup->missionList), (Ids{1, 2})) << "every mission of a running event, claimable first";
}

// Tapping the second row moves the selection and the info panel to event 3. It starts in two
// hours, so the panel shows the closed state with 2 hours 0 minutes, and its two missions are
// withheld.
TEST_F(EventMissionPopupTest, AnEventStillToStartShowsItsStartAndNoMissions) {
  world.balance->mission.eventMissions = {EventOf(2, now - Hour, now + 5 * Hour), EventOf(3, now + 2 * Hour, now + 9 * Hour)};
  world.LoadBalance();
  UIEventMissionListPopup& popup = *UIEventMissionListPopup::Show();
  Tap(popup.eventMissionList->Items()[1]->GetGameObject());
  const UIEventMissionInfo& info = *popup.eventMissionInfo;
  EXPECT_EQ(info.Source().id, 3);
  EXPECT_TRUE(info.closedState->ActiveSelf());
  EXPECT_EQ(info.startTimeText->GetText(), Localization::Current().GetFormat("START_TIME_HOUR_MIN", 2, 0));
  EXPECT_EQ(popup.missionList->Count(), 0u);
  EXPECT_TRUE(popup.eventMissionList->Items()[1]->selected->ActiveSelf());
  EXPECT_FALSE(popup.eventMissionList->Items()[0]->selected->ActiveSelf());
}

TEST_F(EventMissionPopupTest, AnEventThatEndsWhileOpenSaysSoAndLosesItsMissionsOnTheNextRecordUpdate) {
  // The event ends 1.5 seconds from now. The first wait of 0.5 seconds falls before that, and the
  // further 2 seconds bring the total to 2.5, past the end.
  world.balance->mission.eventMissions = {EventOf(2, now - Hour, now + 1500)};
  world.LoadBalance();
  UIEventMissionListPopup& popup = *UIEventMissionListPopup::Show();
  harness().StepSeconds(0.5);
  ASSERT_EQ(popup.missionList->Count(), 2u);
  harness().StepSeconds(2.0);
  EXPECT_EQ(popup.eventMissionInfo->endTimeText->GetText(), Localization::Current().Get("CONTEXT_EVENT_MISSION_ENDED"));
  EXPECT_EQ(EventIds(popup), Ids{2}) << "it stays listed until the popup opens again";

  Core::EventMissionRecord record;
  record.eventId = 2;
  // The record has no progress in it; the update itself is what makes the popup look at the
  // missions again and drop those of the ended event.
  session().UpdateEventMissionRecord(record);
  EXPECT_EQ(popup.missionList->Count(), 0u);
}

TEST_F(EventMissionPopupTest, AnEventWhoseFigureIsNoKnownCardShowsNoEmptyPicture) {
  EventMissionData event = EventOf(1, now - Hour, now + Hour);
  // No card in the world's balance has type 3, so there is no picture to show. The image object
  // must be switched off, while the rest of the panel still fills in.
  event.avatar = 3;
  world.balance->mission.eventMissions = {event};
  world.LoadBalance();
  UIEventMissionListPopup* popup = UIEventMissionListPopup::Show();
  ASSERT_NE(popup, nullptr);
  harness().StepSeconds(1.0);
  EXPECT_FALSE(popup->eventMissionInfo->avatarImage->GetGameObject().ActiveSelf());
  EXPECT_EQ(popup->eventMissionInfo->eventNameText->GetText(), LocalizationUtils::MakeEventMissionName(1));
}

// The shipped events show a figure: each names a hero of the document, which has art.
TEST(BuiltInEvents, EachEventsFigureIsAHeroCard) {
  const BalanceData data = BalanceDataJson::Parse(BuiltInBalanceText());
  // Without this check an empty event list would skip the loop and the test would pass having
  // tested nothing.
  ASSERT_FALSE(data.mission.eventMissions.empty());
  for (const EventMissionData& event : data.mission.eventMissions) {
    const auto card = std::find_if(data.cards.begin(), data.cards.end(), [&](const CardData& c) { return c.type == event.avatar; });
    // Has to be an ASSERT, since the next line dereferences the iterator.
    ASSERT_NE(card, data.cards.end()) << "event " << event.id << " names card " << event.avatar;
    EXPECT_EQ(card->category, CardCategory::Hero) << "event " << event.id;
  }
}

TEST_F(EventMissionPopupTest, AClaimableEventMissionSendsItsEventAndId) {
  world.balance->mission.eventMissions = {EventOf(2, now - Hour, now + 5 * Hour)};
  world.LoadBalance();
  Core::EventMissionRecord record;
  record.eventId = 2;
  // Exactly the goal of two, the lowest count that can be claimed.
  record.dualWinCount = 2;
  SetProgress({}, {}, {record});
  UIEventMissionListPopup& popup = *UIEventMissionListPopup::Show();
  harness().StepSeconds(0.5);
  Tap(popup.missionList->Items()[0]->GetGameObject());
  ASSERT_EQ(SentNames(), std::vector<std::string>{"CompleteEventMission"});
  const auto message = MessageOf<Protocol::CompleteEventMissionReq>(*sent[0]);
  // Mission ids repeat between events, so the request needs the event's id as well to name one
  // mission.
  EXPECT_EQ(message.eventid(), 2);
  EXPECT_EQ(message.missionid(), 1);
}

TEST_F(EventMissionPopupTest, TheInstalledLinksOpenBothPopups) {
  world.balance->mission.eventMissions = {EventOf(2, now - Hour, now + 5 * Hour)};
  world.LoadBalance();
  // Install sets both links used below. ClearParts at the end removes the registered parts, and
  // the checks between are EXPECTs so that it is reached even when one fails.
  MissionScreens::Install();
  ScreenLinks::Run(ScreenLinks::missionPopup, "missions");
  EXPECT_NE(Open<UIMissionPopup>(), nullptr);
  ScreenLinks::Run(ScreenLinks::eventMissionListPopup, "event missions");
  EXPECT_NE(Open<UIEventMissionListPopup>(), nullptr);
  AppScenes::ClearParts();
}

}  // namespace
