/*
 * Tests how missions are ordered, drawn, filled in over time and claimed, mostly through the popup
 * in a headless scene. A test puts missions into the balance, loads it, sets counters and claims
 * in the session and then opens the popup, which shows that state. Simulated time has to pass
 * before the items are read or tapped, because the list fills gradually. Requests collect in
 * `sent`, and a hand-made answer carries the claim back into the page.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/localization/Localization.h"
#include "platform/engine/Time.h"
#include "screens/missions/MissionWorld.h"
#include "screens/missions/UIMissionPopup.h"

namespace {

using Ids = std::vector<int>;
using Strings = std::vector<std::string>;
constexpr auto Normal = MissionCategory::Normal;
constexpr auto Daily = MissionCategory::Daily;

class MissionListTest : public MissionWorld {};

// Order is called directly, without a popup, and takes counters and claims from the session. In
// the first case 6 wins meet the target of 5, so mission 2 is claimable and leads; login mission 4
// stands at 0 of 3 and follows; claimed mission 1 ends the list. Mission 3 is left out because
// mission 2 has the smaller unclaimed target of the same type.
TEST_F(MissionListTest, OrderPutsClaimableFirstThenOpenThenClaimedInReverse) {
  struct Case {
    const char* name;
    std::vector<MissionData> missions;
    bool showAll;
    Ids claimed;
    int dualWins;
    Ids expected;
  };
  const auto win = [](int id, int count) { return Mission(Normal, id, MissionType::DualWinCount, count); };
  const auto login = [](int id, int count) { return Mission(Normal, id, MissionType::LoginCount, count); };
  const Case cases[] = {
      {"one per type: the smallest unclaimed target", {win(1, 1), win(2, 5), win(3, 10), login(4, 3)}, false, {1}, 6,
       {2, 4, 1}},
      {"the next target shows once the smaller one is claimed", {win(1, 1), win(2, 5), win(3, 10)}, false, {1, 2}, 6,
       {3, 2, 1}},
      {"claimed missions last, in reverse of the given order", {win(1, 1), win(2, 2), win(3, 3)}, true, {1, 2, 3}, 0,
       {3, 2, 1}},
      {"showAll keeps every open mission, claimable first, each group by id",
       {win(5, 10), win(3, 1), login(1, 2), win(2, 4)}, true, {}, 4, {2, 3, 1, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh login forgets the claims of the case before.
    Protocol::LoginRes login;
    // The id has to match the "u1" that Claim writes into its records. The mutable_ calls below
    // mark both records as present although they hold nothing.
    login.mutable_logindata()->mutable_user()->set_id("u1");
    login.mutable_logindata()->mutable_totalrecord();
    login.mutable_logindata()->mutable_dailyrecord();
    session().Bind(login);
    Core::TotalRecord total;
    total.dualWinCount = c.dualWins;
    SetProgress(total, {});
    for (int id : c.claimed) Claim(Normal, id);
    EXPECT_EQ(IdsOf(UIMissionList::Order(c.missions, c.showAll)), c.expected);
  }
}

// The expected values follow list order: 7 of 5 is claimable, 1 of 4 is open, 2 of 2 is already
// claimed. The text keeps the surplus as 7/5 while the gauge stops at 1.
TEST_F(MissionListTest, AnItemShowsProgressAgainstItsTargetAndItsState) {
  world.balance->mission.normalMissions = {Mission(Normal, 1, MissionType::DualWinCount, 5),
                                           Mission(Normal, 2, MissionType::LoginCount, 4),
                                           Mission(Normal, 3, MissionType::PlayCount, 2)};
  world.LoadBalance();
  Core::TotalRecord total;
  total.dualWinCount = 7;
  total.loginCount = 1;
  total.playCount = 2;
  SetProgress(total, {});
  Claim(Normal, 3);

  UIMissionPopup::Show();
  Open<UIMissionPopup>()->tab->Select(UIMissionPopup::NormalTab);
  harness().StepSeconds(0.5);
  const auto* page = harness().Find("NormalPage");
  ASSERT_NE(page, nullptr);
  const UIMissionList& list = *page->GetComponentInChildren<UIMissionList>();
  // Guards the loop below, which pairs items with `expected` by index.
  ASSERT_EQ(IdsOf(list), (Ids{1, 2, 3}));
  struct Expected {
    std::string progress;
    float gauge;
    bool completable, completed;
  };
  const Expected expected[] = {{"7/5", 1.0f, true, false}, {"1/4", 0.25f, false, false}, {"2/2", 1.0f, false, true}};
  const auto items = list.Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[i]->progressText->GetText(), expected[i].progress);
    EXPECT_FLOAT_EQ(items[i]->progressGauge->FillAmount(), expected[i].gauge);
    EXPECT_EQ(items[i]->completableStateObj->ActiveSelf(), expected[i].completable);
    EXPECT_EQ(items[i]->completedStateObj->ActiveSelf(), expected[i].completed);
  }
  EXPECT_EQ(items[0]->descText->GetText(), Localization::Current().GetFormat("MISSION_DualWinCount", 5));
  ASSERT_EQ(items[0]->rewardList->Count(), 1u);
  EXPECT_EQ(items[0]->rewardList->Items()[0]->Source().point, 100);
}

TEST_F(MissionListTest, TheDailyPageFillsOneItemPerTenthOfARealSecondAlsoWhilePaused) {
  world.balance->mission.dailyMissions = {
      Mission(Daily, 1, MissionType::DualWinCount, 1), Mission(Daily, 2, MissionType::LoginCount, 1),
      Mission(Daily, 3, MissionType::PlayCount, 1), Mission(Daily, 4, MissionType::AdWatchCount, 1)};
  world.LoadBalance();
  eng::Time::SetTimeScale(0.0f);
  UIMissionPopup::Show();
  const UIMissionList& list = *harness().Find("DailyPage")->GetComponentInChildren<UIMissionList>();
  EXPECT_EQ(list.Count(), 1u);
  EXPECT_TRUE(list.IsFilling());
  harness().StepSeconds(0.45);
  EXPECT_EQ(list.Count(), 4u);
  // Put back for the tests that follow; a failed EXPECT above does not leave the test early.
  eng::Time::SetTimeScale(1.0f);
}

TEST_F(MissionListTest, ANewBindDuringTheFillReplacesIt) {
  world.balance->mission.dailyMissions = {
      Mission(Daily, 1, MissionType::DualWinCount, 1), Mission(Daily, 2, MissionType::LoginCount, 1),
      Mission(Daily, 3, MissionType::PlayCount, 1)};
  world.LoadBalance();
  UIMissionPopup::Show();
  UIMissionList& list = *harness().Find("DailyPage")->GetComponentInChildren<UIMissionList>();
  harness().Step();
  // The old fill still has missions to add here. Half a second is long enough for them to turn up
  // beside mission 9 if the bind did not stop it.
  list.Bind({Mission(Daily, 9, MissionType::CoopWinCount, 1)}, true);
  harness().StepSeconds(0.5);
  EXPECT_EQ(IdsOf(list), Ids{9});
}

TEST_F(MissionListTest, TappingAnItemClaimsItOrSaysWhyNot) {
  world.balance->mission.normalMissions = {Mission(Normal, 1, MissionType::DualWinCount, 1),
                                           Mission(Normal, 2, MissionType::LoginCount, 3),
                                           Mission(Normal, 3, MissionType::PlayCount, 1)};
  world.LoadBalance();
  Core::TotalRecord total;
  total.dualWinCount = 1;
  total.playCount = 5;
  SetProgress(total, {});
  Claim(Normal, 3);
  UIMissionPopup::Show();
  Open<UIMissionPopup>()->tab->Select(UIMissionPopup::NormalTab);
  harness().StepSeconds(0.5);
  const UIMissionList& list = *harness().Find("NormalPage")->GetComponentInChildren<UIMissionList>();
  ASSERT_EQ(IdsOf(list), (Ids{1, 2, 3}));
  const auto items = list.Items();

  // The claimed and the unfinished mission are turned down locally, with nothing sent. The toasts
  // are compared in tap order.
  Tap(items[2]->GetGameObject());
  Tap(items[1]->GetGameObject());
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(Toasts(), (std::deque<std::string>{Text("ERROR_AlreadyCompletedMission"),
                                               Text("ERROR_MissionPerformedCountNotEnough")}));

  Tap(items[0]->GetGameObject());
  ASSERT_EQ(SentNames(), Strings{"CompleteNormalMission"});
  EXPECT_EQ(MessageOf<Protocol::CompleteNormalMissionReq>(*sent[0]).id(), 1);

  // The record the answer adds rebinds the page: the claimed mission moves to the end.
  Protocol::CompleteNormalMissionRes answer;
  answer.mutable_missionrecord()->set_id(1);
  Answer(*sent[0], answer);
  harness().StepSeconds(0.5);
  // Claimed missions run in reverse of the balance order 1, 2, 3, which puts 3 before 1 although 3
  // was claimed first.
  EXPECT_EQ(IdsOf(list), (Ids{2, 3, 1}));
}

TEST_F(MissionListTest, TheDailyResetCountsDownOnceASecondAndStopsAtZero) {
  Core::DailyRecord daily;
  // Ticks are milliseconds, so 2000 ahead reads as 2 seconds. The last step below ends 4 seconds
  // in, two past the expiry, and the label holds at 0 instead of going negative.
  daily.expireTime = now + 2000;
  SetProgress({}, daily);
  UIMissionPopup::Show();
  const auto* label = harness().Find("RefreshTime")->GetComponent<eng::Text>();
  const Localization& texts = Localization::Current();
  EXPECT_EQ(label->GetText(), texts.GetFormat("REFRESH_TIME_SEC", 2));
  harness().StepSeconds(1.0);
  EXPECT_EQ(label->GetText(), texts.GetFormat("REFRESH_TIME_SEC", 1));
  harness().StepSeconds(3.0);
  EXPECT_EQ(label->GetText(), texts.GetFormat("REFRESH_TIME_SEC", 0));
}

}  // namespace
