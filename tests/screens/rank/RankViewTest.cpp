/*
 * Tests the ranking screen from request to drawn rows, with the test playing the server. Showing
 * the screen or tapping a tab sends a list request; Page builds the answer, which fills the
 * visible tab's list row by row and redraws the player's own standing. Rank numbers are worked out
 * on the client, by UIRankList::Sources, from the points and the start of the page. The view sends
 * only while it is the shown screen, so most tests begin with ShowScreen. The last test checks
 * that the screen can be built into a scene that has a view manager.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/views/ViewManager.h"
#include "foundation/localization/Localization.h"
#include "foundation/localization/LocalizationUtils.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIBuilder.h"
#include "screens/modes/ModesWorld.h"
#include "screens/rank/RankScreens.h"
#include "screens/rank/RankView.h"
#include "screens/rank/UIRankList.h"

namespace {

using Ints = std::vector<int>;

// One row of a server answer. The members are filled by position, points first and then wins,
// losses, wave and seconds played, and those left out stay 0.
struct Player {
  std::string id;
  int lp = 0;
  int win = 0, lose = 0, wave = 0, playTime = 0;
};

// startRank is the number of places before this page, so its first row has rank startRank + 1. A
// myRank of zero or less puts the player outside the list.
Protocol::GetRankListRes Page(Protocol::RankType type, int startRank, const std::vector<Player>& players, int myRank = 0,
                              int myLp = 0, int percentile = 0) {
  Protocol::GetRankListRes page;
  page.set_type(type);
  page.set_startrank(startRank);
  page.set_myrank(myRank);
  page.set_mylp(myLp);
  page.set_rankpercentile(percentile);
  for (const Player& p : players) {
    Protocol::RankInfo& info = *page.add_ranks();
    info.set_userid(p.id);
    info.set_name("name-" + p.id);
    info.set_lp(p.lp);
    info.set_win(p.win);
    info.set_lose(p.lose);
    info.set_wave(p.wave);
    info.set_playtime(p.playTime);
  }
  return page;
}

// The rank view under a view manager in the modes' headless scene; the player is "u1".
class RankViewTest : public ModesWorld {
 protected:
  RankViewTest() {
    eng::Canvas& views = eng::UIBuilder::CreateCanvas("Views");
    view = &RankView::Create(views.GetTransform());
    manager = &views.GetGameObject().AddComponent<ViewManager>();
    manager->canvas = views.GetGameObject().GetComponent<eng::RectTransform>();
    harness().Step();
    // Runs last, when the view already sits under the canvas that the manager was given.
    manager->Initialize();
  }

  void ShowScreen() {
    manager->ChangeView(ViewType::Rank, true);
    harness().Step();
  }
  // Throws on an empty list because back() would be undefined there. The reference is to the
  // request and not to its slot in sent, so a test can hold it while later requests are added.
  IGameRequest& LastSent() {
    if (sent.empty()) throw std::logic_error("nothing was sent");
    return *sent.back();
  }
  Protocol::RankType SentType() { return MessageOf<Protocol::GetRankListReq>(LastSent()).type(); }
  static std::vector<std::string> Ids(const UIRankList& list) {
    std::vector<std::string> ids;
    for (const UIRankListItem* item : list.Items()) ids.push_back(item->GetSource().userId);
    return ids;
  }
  void SetRecord(int tier, int win, int lose) {
    // The session and the record name the same season, which makes the record the one of the
    // current season.
    session().SetSeason(3);
    Core::SeasonRecord record;
    record.userId = "u1";
    record.season = 3;
    record.tier = tier;
    record.win = win;
    record.lose = lose;
    session().UpdateSeasons({record});
  }

  RankView* view = nullptr;
  ViewManager* manager = nullptr;
};

TEST_F(RankViewTest, EqualPointsShareARankAndTheNextSkipsTheSharedPlaces) {
  struct Case {
    const char* name;
    int startRank;
    Ints points;
    Ints sortedPoints;
    Ints ranks;
  };
  // A row's rank is startRank plus its place, except that equal points take the rank of the row
  // above. From startRank 20 the points 300, 300, 200 get 21, 21 and then 23, not 22.
  const Case cases[] = {
      {"a tie of three", 0, {900, 800, 800, 800, 700}, {900, 800, 800, 800, 700}, {1, 2, 2, 2, 5}},
      {"a tie at the top of a later page", 10, {500, 500}, {500, 500}, {11, 11}},
      {"sorted by points, highest first", 20, {100, 300, 200, 300}, {300, 300, 200, 100}, {21, 21, 23, 24}},
      {"two ties in a row", 0, {5, 5, 4, 4, 3}, {5, 5, 4, 4, 3}, {1, 1, 3, 3, 5}},
      {"an empty page", 0, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Player> players;
    for (int lp : c.points) players.push_back({"p" + std::to_string(players.size()), lp});
    Ints points, ranks;
    for (const auto& source : UIRankList::Sources(Page(Protocol::Dual, c.startRank, players))) {
      points.push_back(source.lp);
      ranks.push_back(source.rank);
      EXPECT_EQ(source.type, Protocol::Dual);
    }
    EXPECT_EQ(points, c.sortedPoints);
    EXPECT_EQ(ranks, c.ranks);
  }
}

TEST_F(RankViewTest, ShowingAsksForTheRankedListAndFillsItOneRowPerTenthOfARealSecond) {
  ShowScreen();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(NameOf(LastSent()), "GetRankListReq");
  EXPECT_EQ(SentType(), Protocol::Dual);
  EXPECT_TRUE(view->dualRankList->GetGameObject().ActiveSelf());
  EXPECT_FALSE(view->coopRankList->GetGameObject().ActiveSelf());

  // With the game clock stopped, rows can go on appearing only if the fill runs on real time.
  eng::Time::SetTimeScale(0.0f);
  // The rows arrive unsorted: the player's own 1520 points stand second here and must be drawn
  // first.
  Answer(LastSent(), Page(Protocol::Dual, 0, {{"x", 1200, 10, 5}, {"u1", 1520, 30, 10}, {"y", 900, 1, 2}}, 1, 1520, 3));
  const UIRankList& list = *view->dualRankList;
  EXPECT_EQ(Ids(list), (std::vector<std::string>{"u1"}));
  EXPECT_TRUE(list.IsFilling());
  EXPECT_TRUE(list.loading->spinner->ActiveSelf());
  // The first row came with the answer; the other two need 0.2 s at one per tenth, so 0.35 s is
  // enough.
  harness().StepSeconds(0.35);
  // The time scale is global, so it is put back for whatever runs next.
  eng::Time::SetTimeScale(1.0f);
  EXPECT_EQ(Ids(list), (std::vector<std::string>{"u1", "x", "y"}));
  EXPECT_FALSE(list.IsFilling());
  EXPECT_FALSE(list.loading->spinner->ActiveSelf());

  const auto items = list.Items();
  EXPECT_TRUE(items[0]->selfRecordStateObj->ActiveSelf());
  EXPECT_FALSE(items[1]->selfRecordStateObj->ActiveSelf());
  EXPECT_EQ(items[0]->rankText->GetText(), "1");
  EXPECT_EQ(items[0]->nameText->GetText(), "name-u1");
  EXPECT_EQ(items[0]->lpText->GetText(), "1520LP");
  EXPECT_EQ(items[0]->statText->GetText(), LocalizationUtils::Format("CONTEXT_STATS_TEXT", 30, 10));
  EXPECT_EQ(view->lpText->GetText(), "1520LP");
}

TEST_F(RankViewTest, TheCoopTabShowsWavesTimeAndScore) {
  ShowScreen();
  Tap(Child(*view, "CoopTab"));
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(SentType(), Protocol::Coop);
  EXPECT_FALSE(view->dualRankList->GetGameObject().ActiveSelf());
  ASSERT_TRUE(view->coopRankList->GetGameObject().ActiveSelf());

  // 605 seconds become 10:05 and 59 become 0:59: the seconds are padded to two digits, the minutes
  // are not.
  Answer(LastSent(), Page(Protocol::Coop, 0, {{"a", 3400, 0, 0, 12, 605}, {"b", 100, 0, 0, 1, 59}}));
  harness().StepSeconds(0.3);
  const auto items = view->coopRankList->Items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->statText->GetText(), "WAVE 12 | 10:05");
  EXPECT_EQ(items[0]->lpText->GetText(), Localization::Current().GetFormat("CONTEXT_COOP_RANK_SCORE", 3400))
      << "the cooperative points are a score";
  EXPECT_EQ(items[1]->statText->GetText(), "WAVE 1 | 0:59");
  EXPECT_EQ(view->dualRankList->Count(), 0u);
}

TEST_F(RankViewTest, TheOwnStandingComesFromTheSeasonRecordAndTheAnswer) {
  struct Case {
    const char* name;
    int win, lose, myRank, percentile;
    std::string winRate, rank, percentileText;
  };
  // With no games the rate is a dash, as 0 of 0 has no value, while two losses give a real 0%. The
  // percentile needs a rank as well: the last case sends 50 with rank -1 and still expects a dash.
  const Case cases[] = {
      {"no games and outside the list", 0, 0, 0, 0, "-", Text("CONTEXT_OUTSIDE_RANK"), "-"},
      {"three wins of four, ranked", 3, 1, 7, 12, LocalizationUtils::Format("CONTEXT_WIN_RATE", 0.75f),
       LocalizationUtils::Format("CONTEXT_RANK_TEXT", 7), LocalizationUtils::Format("CONTEXT_RANK_PERCENTILE", 12)},
      {"only losses", 0, 2, -1, 50, LocalizationUtils::Format("CONTEXT_WIN_RATE", 0.0f), Text("CONTEXT_OUTSIDE_RANK"),
       "-"},
  };
  ShowScreen();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetRecord(2, c.win, c.lose);
    // Tapping the tab that is already open sends a new request, so each case gets an answer of its
    // own.
    Tap(Child(*view, "DualTab"));
    Answer(LastSent(), Page(Protocol::Dual, 0, {}, c.myRank, 40, c.percentile));
    EXPECT_EQ(view->winRateText->GetText(), c.winRate);
    EXPECT_EQ(view->rankText->GetText(), c.rank);
    EXPECT_EQ(view->percentileText->GetText(), c.percentileText);
    EXPECT_EQ(view->statText->GetText(), LocalizationUtils::Format("CONTEXT_STATS_TEXT", c.win, c.lose));
    EXPECT_EQ(view->tierText->GetText(), LocalizationUtils::MakeLeagueTierName(2));
  }
  // The P0 format turns a fraction into a whole percentage, so callers pass 0.75 and not 75.
  EXPECT_EQ(Text("CONTEXT_WIN_RATE").find("{0:P0}") != std::string::npos, true);
  EXPECT_EQ(LocalizationUtils::Format("CONTEXT_WIN_RATE", 0.75f), "Win rate 75%");
}

TEST_F(RankViewTest, AnAnswerForATabLeftMeanwhileKeepsItsHiddenListButRedrawsTheStanding) {
  ShowScreen();
  Answer(LastSent(), Page(Protocol::Dual, 0, {{"a", 10}}, 4, 10, 1));
  harness().StepSeconds(0.2);
  ASSERT_EQ(view->dualRankList->Count(), 1u);

  Tap(Child(*view, "DualTab"));
  // Taken before the tab changes, because afterwards LastSent returns the cooperative request.
  IGameRequest& dual = LastSent();
  Tap(Child(*view, "CoopTab"));
  Answer(dual, Page(Protocol::Dual, 0, {{"b", 20}, {"c", 5}}, 9, 20, 2));
  // The late rows b and c are dropped because their list is hidden, yet rank 9 from the same
  // answer is taken over.
  EXPECT_EQ(Ids(*view->dualRankList), (std::vector<std::string>{"a"}));
  EXPECT_EQ(view->rankText->GetText(), LocalizationUtils::Format("CONTEXT_RANK_TEXT", 9));
  ASSERT_TRUE(view->LastResponse());
  EXPECT_EQ(view->LastResponse()->myrank(), 9);
}

TEST_F(RankViewTest, TabsOutsideTheScreenSendNothingAndRefusalsKeepTheRows) {
  // The forced notification reaches the subscribers even without a change of value, so an empty
  // sent shows that the hidden screen held the request back.
  view->rankType->SetValueAndForceNotify(RankView::CoopTab);
  EXPECT_TRUE(sent.empty());
  view->Refresh();  // before any answer: nothing to draw, nothing fails

  ShowScreen();
  // The tab was set to the cooperative one above, and a hidden list takes no rows, so this row can
  // land only if showing the screen went back to the ranked tab.
  Answer(LastSent(), Page(Protocol::Dual, 0, {{"a", 10}}));
  harness().Step();
  Tap(Child(*view, "DualTab"));
  Refuse(LastSent(), Protocol::TooFastRequest);
  harness().Step();
  EXPECT_EQ(Ids(*view->dualRankList), (std::vector<std::string>{"a"}));
  ASSERT_FALSE(Toasts().empty());
  EXPECT_EQ(Toasts().back(), Text("ERROR_TooFastRequest"));
}

TEST_F(RankViewTest, ARowOpensThatPlayersProfile) {
  std::vector<std::string> opened;
  ShowScreen();
  Answer(LastSent(), Page(Protocol::Dual, 0, {{"other", 10}}));
  harness().Step();
  UIRankListItem& row = *view->dualRankList->Items().at(0);
  row.OnClickInfo();  // not installed yet: only a warning
  // The link is read at the click, so setting it after the row was filled still takes effect.
  ScreenLinks::userInfoPopup = [&opened](const std::string& id) { opened.push_back(id); };
  Tap(Child(row, "Info"));
  EXPECT_EQ(opened, (std::vector<std::string>{"other"}));
}

}  // namespace

namespace {

class RankScreensTest : public ModesWorld {};

TEST_F(RankScreensTest, TheScreenJoinsTheViewsOfTheMainScene) {
  // With no canvas and manager to join, building the screen is an error.
  EXPECT_THROW(RankScreens::Build(), std::logic_error);
  eng::Canvas& views = eng::UIBuilder::CreateCanvas("Views");
  ViewManager& manager = views.GetGameObject().AddComponent<ViewManager>();
  manager.canvas = views.GetGameObject().GetComponent<eng::RectTransform>();
  // Comes before Initialize, so the view is already in place when the manager starts up and
  // FindView can return it.
  RankScreens::Build();
  harness().Step();
  manager.Initialize();
  ASSERT_NE(manager.FindView(ViewType::Rank), nullptr);
  manager.ChangeView(ViewType::Rank, true);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(NameOf(*sent[0]), "GetRankListReq");
}

}  // namespace
