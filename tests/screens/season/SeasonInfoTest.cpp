/*
 * Runs the season panel in a headless world and checks what it draws, what it sends and where it
 * stands on screen. The first fixture loads a small balance, builds the panel on its own canvas
 * and feeds it records through the session; a test stores a record, steps some frames and reads
 * the widgets back. Taps lead to toasts, a popup or requests, the last collected in `sent`. The
 * later fixtures get the panel through SeasonScreens::Build, which needs a main view to exist
 * first, and lay it out on several window sizes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/LayoutChecks.h"
#include "foundation/localization/Localization.h"
#include "foundation/localization/LocalizationUtils.h"
#include "platform/gfx/NullRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIBuilder.h"
#include "screens/modes/ModesWorld.h"
#include "app/views/MainView.h"
#include "screens/season/SeasonLook.h"
#include "screens/season/SeasonScreens.h"
#include "screens/season/UIBattlePassUpgradePopup.h"
#include "screens/season/UISeasonInfo.h"

namespace {

using Floats = std::vector<float>;
using Strings = std::vector<std::string>;
constexpr auto Free = SeasonRewardCategory::Free;
constexpr auto Premium = SeasonRewardCategory::Premium;

Core::GameResource Gold(int point) {
  Core::GameResource gold;
  gold.category = GameResourceCategory::Gold;
  gold.point = point;
  return gold;
}

// A season's track of that many levels, 100 trophies each, free gold and premium crystal.
SeasonData Track(int number, int levels) {
  SeasonData season;
  season.season = number;
  season.reqTrophyForLevelUp = 100;
  std::vector<SeasonRewardData> rewards;
  // Levels count from 1 and thresholds are totals, not steps: level 3 becomes 300 trophies, 3000
  // gold and 30 crystal. Tests below read these amounts back, so changing a factor here changes
  // their expected texts.
  for (int level = 1; level <= levels; ++level) {
    Core::GameResource crystal;
    crystal.category = GameResourceCategory::Crystal;
    crystal.point = 10 * level;
    rewards.push_back({level, 100 * level, Gold(1000 * level), crystal});
  }
  season.rewards = rewards;
  return season;
}

// Season 2 of a track of four levels, 100 trophies each (levels 1 to 4 at 100 to 400), free gold
// and premium crystal; tiers 0 to 2 with promotions at 100, 300 and none. The panel sits on a
// canvas of the modes' headless scene.
class SeasonInfoTest : public ModesWorld {
 protected:
  SeasonInfoTest() {
    world.balance->season.datas = {Track(2, 4)};
    // tier0 sets no tier and tier2 no promoteLp: both rest on the struct's defaults, tier 0 and no
    // promotion.
    LeagueTierData tier0, tier1, tier2;
    tier0.promoteLp = 100;
    tier1.tier = 1;
    tier1.promoteLp = 300;
    tier2.tier = 2;
    world.balance->leagueTiers = {tier0, tier1, tier2};
    // Balance and season are in place before the panel is created, so its first frame already
    // finds season 2 with its four levels.
    world.LoadBalance();
    session().SetSeason(2);
    // The pass button test opens this popup, so its template is registered before a tap can ask
    // for it.
    UIBattlePassUpgradePopup::RegisterTemplate();

    eng::Canvas& canvas = eng::UIBuilder::CreateCanvas("Main");
    info = &UISeasonInfo::Create(canvas.GetTransform());
    // The track starts open, so rows, gauges and marker are there to read from the first frame.
    // The test of the track button relies on this too: its first tap closes the track.
    info->ShowTrack(true);
    harness().Step();
  }

  // Stores the season's record, which redraws the enabled panel, and lets the marker settle.
  void SetRecord(int trophy, std::vector<Core::SeasonRewardRecord> received = {}, bool upgraded = false, int tier = 0) {
    // Each call starts from a fresh record: claims, pass and tier that are not passed in fall back
    // to none, false and 0 instead of carrying over from the call before.
    Core::SeasonRecord record;
    record.userId = "u1";
    record.season = 2;
    record.tier = tier;
    record.trophy = trophy;
    // Fixed for all tests; the standing test expects 3 and 4 in the stats text.
    record.win = 3;
    record.lose = 4;
    record.rewardsReceived = received;
    record.upgraded = upgraded;
    session().UpdateSeasons({record});
    harness().Step(3);
  }
  static Core::SeasonRewardRecord Got(SeasonRewardCategory category, int level) {
    return {static_cast<int>(category), level, 0};
  }
  // Levels start at 1 and items at 0, so level 4 is item 3. A level outside the row makes at()
  // throw, level 0 included, because -1 turns into a huge index.
  UISeasonRewardListItem& Reward(SeasonRewardCategory category, int level) {
    const UISeasonRewardList& row = category == Free ? *info->freeRewardList : *info->premiumRewardList;
    return *row.Items().at(static_cast<std::size_t>(level - 1));
  }

  UISeasonInfo* info = nullptr;
};

// With 250 trophies levels 1 and 2 are full, level 3 stands at (250 - 200) / 100 = 0.5 and level 4
// is empty. The gauges with some fill show their level's threshold, while the empty one shows no
// text.
TEST_F(SeasonInfoTest, GaugesFillPerLevelAndTheMarkerSitsBetweenTheLevelsOfTheTrophies) {
  SetRecord(250);
  const auto gauges = info->trophyGaugeList->Items();
  ASSERT_EQ(gauges.size(), 4u);
  Floats fills;
  Strings texts;
  for (const auto* gauge : gauges) {
    fills.push_back(gauge->Gauge());
    texts.push_back(gauge->gaugeText->GetText());
  }
  EXPECT_EQ(fills, (Floats{1.0f, 1.0f, 0.5f, 0.0f}));
  EXPECT_EQ(texts, (Strings{"100", "200", "300", ""}));

  const float x3 = gauges[2]->GetTransform().LocalPosition().x;
  const float x4 = gauges[3]->GetTransform().LocalPosition().x;
  // Were the gauges not laid out, both positions would be equal and the check of the marker below
  // would prove nothing about the half way point.
  ASSERT_GT(x4, x3);
  const float half = info->myTrophyObj->Size().x * 0.5f;
  // 50 of the 100 trophies towards level 3 put the marker half way from gauge 3 to gauge 4, moved
  // on by half its own width.
  EXPECT_FLOAT_EQ(info->myTrophyObj->GetTransform().LocalPosition().x, x3 + (x4 - x3) * 0.5f + half);

  // Past the last level the marker goes beyond the last gauge.
  SetRecord(1000);
  const auto& last = *info->trophyGaugeList->Items().back();
  // The track ends at 400, and the other 600 trophies push the marker no further than one gauge
  // width from the start of the last gauge, plus half its own width.
  EXPECT_FLOAT_EQ(info->myTrophyObj->GetTransform().LocalPosition().x,
                  last.GetTransform().LocalPosition().x + last.GetGameObject().GetComponent<eng::RectTransform>()->Size().x + half);
}

TEST_F(SeasonInfoTest, TheFocusIsTheFirstLevelWithSomethingLeftToClaim) {
  struct Case {
    const char* name;
    int trophy;
    std::vector<Core::SeasonRewardRecord> received;
    bool upgraded;
    int focus;
  };
  // The cases fix an order of choice. First comes the lowest reached level with a reward still to
  // claim, where premium rewards count only with the pass: at 300 trophies with free 1 and 2 taken
  // that is level 3 without it and level 1 with it. With nothing to claim it is the level before
  // the first one out of reach, so 250 trophies give 2 and 0 trophies give 0. With every level
  // reached and taken it is the last, 4.
  const Case cases[] = {
      {"the level before the first one out of reach", 250, {Got(Free, 1), Got(Free, 2)}, false, 2},
      {"a reached free reward left", 300, {Got(Free, 1), Got(Free, 2)}, false, 3},
      {"with the pass, a premium reward left", 300, {Got(Free, 1), Got(Free, 2)}, true, 1},
      {"everything taken: the last level", 400,
       {Got(Free, 1), Got(Free, 2), Got(Free, 3), Got(Free, 4)}, false, 4},
      {"nothing reached", 0, {}, false, 0},
  };
  const SeasonData data = BalanceDataManager::Require().Season()->GetData(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // FocusLevel is static and gets the season's data as an argument, so trophies, claims and pass
    // are enough here; user, season and tier stay unset.
    Core::SeasonRecord record;
    record.trophy = c.trophy;
    record.rewardsReceived = c.received;
    record.upgraded = c.upgraded;
    EXPECT_EQ(UISeasonInfo::FocusLevel(data, record), c.focus);
  }
  // FocusLevel gives 0 for this record, and the panel's own FocusedLevel raises it to 1.
  SetRecord(0);
  EXPECT_EQ(info->FocusedLevel(), 1);  // never before the first level
  SetRecord(300, {Got(Free, 1), Got(Free, 2)});
  EXPECT_EQ(info->FocusedLevel(), 3);
}

TEST_F(SeasonInfoTest, TheStandingTextsFollowTheRecordTheRankAndTheTier) {
  // Rank 0 means outside the ranking and gives the fixed phrase, not a formatted number. Rank and
  // LP are set before SetRecord, so the redraw that the record triggers picks them up.
  session().SetRank(0);
  session().SetLp(150);
  SetRecord(1250, {Got(Free, 1), Got(Premium, 1)}, false, 1);
  EXPECT_EQ(info->trophyText->GetText(), "1,250");
  EXPECT_EQ(info->rankText->GetText(), Text("CONTEXT_OUTSIDE_RANK"));
  // The arguments are season 2, two rewards taken and four to take. Without the pass the total
  // counts one reward per level, yet the premium claim in the record still counts as taken.
  EXPECT_EQ(info->battlePassRewardsReceivedText->GetText(),
            LocalizationUtils::Format("CONTEXT_BATTLE_PASS_REWARDS_RECEIVED", 2, 2, 4));
  EXPECT_EQ(info->battlePassActivateText->GetText(), Text("CONTEXT_BATTLE_PASS_UPGRADE"));
  EXPECT_EQ(info->statsText->GetText(), LocalizationUtils::Format("CONTEXT_STATS_TEXT", 3, 4));
  EXPECT_EQ(info->tierText->GetText(), LocalizationUtils::MakeLeagueTierName(1));
  // Tier 1 runs from tier 0's promotion at 100 to its own at 300.
  EXPECT_EQ(info->lpText->GetText(), "150/300LP");
  // The gauge gets 0.3 seconds to reach its fill, measured within the tier: (150 - 100) / (300 -
  // 100) = 0.25.
  harness().StepSeconds(0.3);
  EXPECT_FLOAT_EQ(info->lpGauge->FillAmount(), 0.25f);

  // With the pass every level has two rewards.
  session().SetRank(12);
  session().SetRankPercentile(5);
  SetRecord(1250, {}, true, 0);
  EXPECT_EQ(info->rankText->GetText(), LocalizationUtils::Format("CONTEXT_RANK_TEXT", 12) + " (" +
                                           LocalizationUtils::Format("CONTEXT_RANK_PERCENTILE", 5) + ")");
  EXPECT_EQ(info->battlePassRewardsReceivedText->GetText(),
            LocalizationUtils::Format("CONTEXT_BATTLE_PASS_REWARDS_RECEIVED", 2, 0, 8));
  EXPECT_EQ(info->battlePassActivateText->GetText(), Text("CONTEXT_BATTLE_PASS_USING"));
  // Tier 0 has no tier below it: its floor is 0.
  EXPECT_EQ(info->lpText->GetText(), "150/100LP");

  // The top tier promotes nowhere: no ceiling, and a gauge that does not divide by zero.
  SetRecord(1250, {}, false, 2);
  EXPECT_EQ(info->lpText->GetText(), "150LP");
  harness().StepSeconds(0.3);
  EXPECT_FLOAT_EQ(info->lpGauge->FillAmount(), 1.0f);
}

TEST_F(SeasonInfoTest, RewardItemsShowWhetherTheyAreLockedClaimableOrTaken) {
  struct Case {
    const char* name;
    SeasonRewardCategory category;
    int level;
    bool locked, unlocked, received;
  };
  // 250 trophies: levels 1 and 2 reached; free 1 taken; no pass.
  SetRecord(250, {Got(Free, 1), Got(Premium, 2)});
  // Locked and taken do not exclude each other. Without the pass a premium reward stays locked
  // however many trophies there are, and one recorded as taken shows both states at once.
  const Case withoutPass[] = {
      {"free, taken", Free, 1, false, false, true},
      {"free, reached", Free, 2, false, true, false},
      {"free, out of reach", Free, 3, true, false, false},
      {"premium without the pass", Premium, 1, true, false, false},
      {"premium without the pass, marked taken", Premium, 2, true, false, true},
  };
  for (const Case& c : withoutPass) {
    SCOPED_TRACE(c.name);
    const UISeasonRewardListItem& item = Reward(c.category, c.level);
    EXPECT_EQ(item.lockedStateObj->ActiveSelf(), c.locked);
    EXPECT_EQ(item.unlockedStateObj->ActiveSelf(), c.unlocked);
    EXPECT_EQ(item.receivedStateObj->ActiveSelf(), c.received);
  }
  // The same 250 trophies with the pass: premium rewards now follow the trophies as free ones do,
  // so level 1 at 100 can be claimed and level 3 at 300 is locked. The taken one loses its lock.
  SetRecord(250, {Got(Premium, 2)}, true);
  const Case withPass[] = {
      {"premium, reached", Premium, 1, false, true, false},
      {"premium, taken", Premium, 2, false, false, true},
      {"premium, out of reach", Premium, 3, true, false, false},
  };
  for (const Case& c : withPass) {
    SCOPED_TRACE(c.name);
    const UISeasonRewardListItem& item = Reward(c.category, c.level);
    EXPECT_EQ(item.lockedStateObj->ActiveSelf(), c.locked);
    EXPECT_EQ(item.unlockedStateObj->ActiveSelf(), c.unlocked);
    EXPECT_EQ(item.receivedStateObj->ActiveSelf(), c.received);
  }
  // Track gives 1000 * 4 gold and 10 * 3 crystal; the text adds the thousands separator.
  EXPECT_EQ(Reward(Free, 4).rewardAmount->GetText(), "4,000");
  EXPECT_EQ(Reward(Premium, 3).rewardAmount->GetText(), "30");
}

TEST_F(SeasonInfoTest, RewardContentsByCategory) {
  struct Case {
    const char* name;
    Core::GameResource reward;
    bool cardShown;
    std::string amount;
  };
  Core::GameResource card;
  card.category = GameResourceCategory::Card;
  card.cardType = 1;
  card.cardExp = 1500;
  Core::GameResource emote;
  emote.category = GameResourceCategory::Emote;
  emote.emote = 3;
  // The amount comes from a different field by category: cardExp for a card, point for gold. Zero
  // gold clears the text, while an emote does not write it.
  const Case cases[] = {
      {"a card shows its picture and experience", card, true, "1,500"},
      {"gold shows its amount", Gold(25000), false, "25,000"},
      {"no amount shows nothing", Gold(0), false, ""},
      {"an emote leaves the amount as it was", emote, false, "keep"},
  };
  SetRecord(0);
  UISeasonRewardListItem& item = Reward(Free, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The placeholder tells a bind that clears the text, which leaves it empty, from one that
    // never touches it, which leaves "keep".
    item.rewardAmount->SetText("keep");
    SeasonRewardData data;
    data.level = 1;
    data.freeReward = c.reward;
    item.Bind(2, Free, data);
    // The card picture is switched through its parent object and the plain picture through its
    // own; in each case one of the two is shown.
    EXPECT_EQ(item.cardImage->GetTransform().Parent()->GetGameObject().ActiveSelf(), c.cardShown);
    EXPECT_EQ(item.rewardImage->GetGameObject().ActiveSelf(), !c.cardShown);
    EXPECT_EQ(item.rewardAmount->GetText(), c.amount);
  }
}

TEST_F(SeasonInfoTest, ClaimingChecksTrophiesAndEarlierClaimsBeforeAsking) {
  SetRecord(250, {Got(Free, 1)});
  // Level 3 needs 300 trophies and level 1 is already taken, so each tap ends in a toast and
  // nothing is sent. The toasts are compared as a whole list, so the order of the taps matters.
  Tap(Reward(Free, 3).GetGameObject());
  Tap(Reward(Free, 1).GetGameObject());
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(Toasts(), (std::deque<std::string>{Text("ERROR_TrophyNotEnough"), Text("ALERTER_ALREADY_RECEIVED_REWARD")}));

  // The pass is not checked here: the server answers a premium claim without it.
  Tap(Reward(Free, 2).GetGameObject());
  Tap(Reward(Premium, 2).GetGameObject());
  ASSERT_EQ(sent.size(), 2u);
  struct Expected {
    int category, level;
  };
  // In the request the category is a number, 0 for free and 1 for premium. The ASSERT on the size
  // above keeps the loop below within these two entries.
  const Expected expected[] = {{0, 2}, {1, 2}};
  for (std::size_t i = 0; i < sent.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(NameOf(*sent[i]), "GetSeasonRewardReq");
    const auto message = MessageOf<Protocol::GetSeasonRewardReq>(*sent[i]);
    EXPECT_EQ(message.season(), 2);
    EXPECT_EQ(message.category(), expected[i].category);
    EXPECT_EQ(message.level(), expected[i].level);
  }
}

TEST_F(SeasonInfoTest, ARowOfNeitherCategoryIsInvalidData) {
  UISeasonRewardList& row = *info->freeRewardList;
  // 5 is the number of neither category. It goes into the live row and stays there for the rest of
  // the test.
  row.category = static_cast<SeasonRewardCategory>(5);
  try {
    row.Bind(2, BalanceDataManager::Require().Season()->GetData(2).rewards);
    // FAIL is reached only if Bind does not throw. Catching by hand lets the message be compared,
    // which must name the bad number.
    FAIL() << "bound";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "invalid category type: 5");
  }
  // Raised by the record event, the fault is reported and the next frame goes on.
  SetRecord(100);
  EXPECT_EQ(info->trophyText->GetText(), "100");
}

TEST_F(SeasonInfoTest, UnknownSeasonsAndMissingRecordsShowTheFirstEntryAndAnEmptyRecord) {
  // The balance holds season 2 alone and no record has been stored. The panel falls back to the
  // first entry, hence four free rewards, and to zero trophies, which leaves even level 1 at 100
  // locked.
  session().SetSeason(9);
  info->Refresh();
  harness().Step(3);
  EXPECT_EQ(info->freeRewardList->Count(), 4u);
  EXPECT_EQ(info->trophyText->GetText(), "0");
  EXPECT_TRUE(Reward(Free, 1).lockedStateObj->ActiveSelf());
}

TEST_F(SeasonInfoTest, TheEndTimeTicksOnceASecondOnlyWhileEnabledAndRecordsRedrawOnlyThen) {
  // Half an hour past a whole number of days, so the second that passes does not change the text.
  session().SetSeasonEndTime(session().GetCurrentServerTick() + (3LL * 24 * 60 + 30) * 60 * 1000);
  // The emptied text shows whether a tick has written it: 0.5 seconds is too short for one, and
  // 0.5 + 0.6 = 1.1 seconds is enough.
  info->endTimeText->SetText("");
  harness().StepSeconds(0.5);
  EXPECT_EQ(info->endTimeText->GetText(), "");
  harness().StepSeconds(0.6);
  EXPECT_EQ(info->endTimeText->GetText(), LocalizationUtils::MakeEndTime(session().SeasonEndTime()));

  info->GetGameObject().SetActive(false);
  info->endTimeText->SetText("");
  // The session takes the record while the panel is off, but neither the trophies nor the end time
  // may be redrawn, even over 1.5 seconds.
  SetRecord(700);
  harness().StepSeconds(1.5);
  EXPECT_EQ(info->endTimeText->GetText(), "");
  EXPECT_NE(info->trophyText->GetText(), "700");

  info->GetGameObject().SetActive(true);
  // No new record is sent here: once the panel is on and the pass event raised, it must show the
  // 700 stored while it was off.
  EventBus::Instance().battlePassUpgraded.Raise();
  EXPECT_EQ(info->trophyText->GetText(), "700");
}

TEST_F(SeasonInfoTest, ThePassButtonOffersThePassProductUnlessUpgradedOrNotSold) {
  SetRecord(0, {}, true);
  Tap(Child(*info, "BattlePassButton"));
  EXPECT_EQ(Open<UIBattlePassUpgradePopup>(), nullptr);
  EXPECT_EQ(Toasts().back(), Text("ALERTER_ALREADY_UPGRADED_PASS"));

  // The pass is not bought now, but the balance has no pass product yet, so the tap ends in the
  // not ready toast.
  SetRecord(0);
  Tap(Child(*info, "BattlePassButton"));
  EXPECT_EQ(Open<UIBattlePassUpgradePopup>(), nullptr);
  EXPECT_EQ(Toasts().back(), Localization::Current().Get(UIBattlePassUpgradePopup::NotReadyKey));

  ShopProductData gold;
  gold.id = "gold-1";
  ShopProductData pass;
  pass.category = ShopProductCategory::BattlePass;
  pass.id = "pass-2";
  pass.free = true;
  // The gold product stands first, so the panel has to find the pass by its category and not by
  // its place in the list.
  world.balance->shop.products = {gold, pass};
  world.LoadBalance();
  Tap(Child(*info, "BattlePassButton"));
  UIBattlePassUpgradePopup* popup = Open<UIBattlePassUpgradePopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->BattlePassData().id, "pass-2");
  EXPECT_EQ(popup->upgradeButtonText->GetText(), Text("CONTEXT_FREE"));

  Tap(Child(*popup, "Upgrade"));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(NameOf(*sent[0]), "VerifyShopProductReq");
  EXPECT_EQ(MessageOf<Protocol::VerifyShopProductReq>(*sent[0]).productid(), "pass-2");
  // Buying takes two steps: the tap sends only the verification, and the purchase request follows
  // once that is answered.
  Answer(*sent[0], Protocol::VerifyShopProductRes());
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(NameOf(*sent[1]), "PurchaseShopProductReq");
}

TEST_F(SeasonInfoTest, TheTrackOpensUnderTheHeaderOnATapAndScrollsToTheFocusOnlyOnceShown) {
  Tap(Child(*info, "RewardTrackButton"));
  EXPECT_FALSE(info->TrackShown());
  // The closed height is measured here, since the check after opening compares against it: the
  // panel must grow by the height of the rows, with one unit of tolerance.
  const float closed = info->GetComponent<eng::RectTransform>()->Size().y;
  EXPECT_FALSE(info->track->ActiveInHierarchy());

  // The record arrives while the track is closed, and its focus, level 2, is checked only after
  // the track has opened and had three frames to settle.
  SetRecord(250, {Got(Free, 1), Got(Free, 2)});
  Tap(Child(*info, "RewardTrackButton"));
  harness().Step(3);
  EXPECT_TRUE(info->TrackShown());
  EXPECT_GT(info->GetComponent<eng::RectTransform>()->Size().y, closed + SeasonLook::RowsHeight - 1.0f);
  EXPECT_EQ(info->FocusedLevel(), 2);
  EXPECT_TRUE(layout::Inside(layout::OnScreen(*info->track), layout::OnScreen(info->GetGameObject())));
}

}  // namespace

namespace {

class SeasonScreensTest : public ModesWorld {};

TEST_F(SeasonScreensTest, ThePanelGoesOnTheMainView) {
  // With no main view there is nothing to put the panel on, and Build throws. The same call works
  // once MainView::Create has run.
  EXPECT_THROW(SeasonScreens::Build(), std::logic_error);
  eng::Canvas& views = eng::UIBuilder::CreateCanvas("Views");
  MainView& main = MainView::Create(views.GetTransform());
  SeasonScreens::Build();
  EXPECT_NE(main.GetComponentInChildren<UISeasonInfo>(true), nullptr);
}

}  // namespace

namespace {

// The main view as the main scene builds it, its season panel filled with long texts, on each
// window a player may have.
class MainViewLayoutTest : public ModesWorld, public ::testing::WithParamInterface<layout::Window> {
 protected:
  MainViewLayoutTest() {
    // A two-digit season, 30 levels and a five-digit rank make the texts long, which gives the
    // check for unfitting texts something to find.
    world.balance->season.datas = {Track(26, 30)};
    world.LoadBalance();
    UIBattlePassUpgradePopup::RegisterTemplate();
    session().SetSeason(26);
    session().SetRank(12345);
    session().SetRankPercentile(100);
    session().SetSeasonEndTime(session().GetCurrentServerTick() + 7LL * 24 * 60 * 60 * 1000);
    eng::Canvas& views = eng::UIBuilder::CreateCanvas("Views");
    main = &MainView::Create(views.GetTransform());
    SeasonScreens::Build();
    main->eventMissionBtn->SetActive(true);
    main->GetGameObject().SetActive(true);
    info = main->GetComponentInChildren<UISeasonInfo>();
    // The window size is set before the frames that lay out the view. The cast to a reference
    // throws if the output is not a NullRenderer, so a wrong setup cannot pass unnoticed.
    dynamic_cast<eng::NullRenderer&>(graphics.Output()).SetSize(GetParam().width, GetParam().height);
    harness().Step();
    info->Refresh();
    // The end time is otherwise written about once a second, so the few frames stepped here could
    // leave it unfilled and its width untested.
    info->UpdateRemainedTime();
    harness().Step(3);
  }

  // The pieces a player must reach, none under another or under the bars.
  void ExpectApartInTheContent() {
    const eng::Rect content = layout::Zone(&ScreenZones::Content, GetParam());
    const std::vector<const eng::GameObject*> pieces = {&info->GetGameObject(), &Child(*main, "StartBattleButton"),
                                                        &Child(*main, "MissionButton"), &Child(*main, "EventMissionButton")};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_TRUE(layout::Inside(layout::OnScreen(*pieces[i]), content)) << pieces[i]->Name();
      // Starting at i + 1 compares each pair once: four pieces make six pairs.
      for (std::size_t j = i + 1; j < pieces.size(); ++j) {
        EXPECT_FALSE(layout::Overlap(layout::OnScreen(*pieces[i]), layout::OnScreen(*pieces[j])))
            << pieces[i]->Name() << " x " << pieces[j]->Name();
      }
    }
    // Comparing with an empty list, and not just its size, makes a failure print the texts that do
    // not fit.
    EXPECT_EQ(layout::UnfitTexts(main->GetGameObject()), std::vector<std::string>{});
  }

  MainView* main = nullptr;
  UISeasonInfo* info = nullptr;
};

TEST_P(MainViewLayoutTest, TheSeasonHeaderBattleAndMissionsStandApartAndWhole) {
  ExpectApartInTheContent();
  // Closed, the panel keeps to the top of the content, over the sky, off the lobby's ground.
  const eng::Rect content = layout::Zone(&ScreenZones::Content, GetParam());
  // y grows upwards, so the panel's lower edge must lie above the middle of the content.
  EXPECT_GT(layout::OnScreen(info->GetGameObject()).yMin(), content.center().y);
}

TEST_P(MainViewLayoutTest, TheOpenTrackStillLeavesBattleAndMissionsFree) {
  // Opening makes the panel taller, so the checks for overlap and fit are repeated; the rule about
  // the upper half holds only for the closed panel.
  info->ShowTrack(true);
  harness().Step(3);
  ExpectApartInTheContent();
}

// Runs both layout tests once for each window in layout::Windows.
INSTANTIATE_TEST_SUITE_P(Windows, MainViewLayoutTest, layout::Windows, layout::WindowName);

}  // namespace
