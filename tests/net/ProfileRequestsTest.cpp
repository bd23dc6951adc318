/*
 * Feeds profile requests their answers and checks what the session then holds, which events were
 * raised and what the player was shown. BindPlayer puts a known login into the session, a test
 * fills a wire response, and Answer or RequestPipeline::OnAck delivers it as an ack. The
 * subscriptions made in the fixture's constructor turn the raised events into journal lines, so
 * the order of lines is checked along with their content. Tests that compare the journal more than
 * once clear it in between. There is no connection, so a request sent through GameClient is built
 * and returned but not queued.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/events/EventBus.h"
#include "net/GameClient.h"
#include "net/RequestPipeline.h"
#include "net/support/Acks.h"
#include "net/support/JournalTest.h"
#include "net/support/RecordingGameUi.h"
#include "net/support/SessionWorld.h"
#include "platform/sdk/RecordingAnalytics.h"
#include "protocol/MessageCodec.h"

namespace {

using net_test::OkAck;
using net_test::ErrorAck;
using net_test::Bytes;

using Strings = std::vector<std::string>;

// The user id is the one BindPlayer logs in with. Fields not set here keep their protobuf
// defaults, so a test that needs received rewards adds them to the returned record.
Protocol::SeasonRecord WireSeason(int season, int trophy) {
  Protocol::SeasonRecord record;
  record.set_userid("u-1");
  record.set_season(season);
  record.set_trophy(trophy);
  return record;
}

// A logged-in player who has not chosen a name yet, with 100 gold, 10 crystal, 5 coin, a card of
// type 101 and a record of season 4; the events the profile answers can cause go into one journal.
class ProfileRequestsTest : public JournalTest {
 protected:
  // The login is bound before the subscriptions below exist, so what it raises is not journaled by
  // them and a test that does not bind again starts from an empty journal.
  ProfileRequestsTest() {
    BindPlayer();
    EventBus& bus = EventBus::Instance();
    // These events all carry a plain int, so one table of member pointers covers them. For gold,
    // coin and crystal the int is the change and not the new total: gold going from 100 to 160 is
    // journaled as "gold 60".
    for (auto [event, name] : {std::pair{&EventBus::goldChanged, "gold"},
                               {&EventBus::coinChanged, "coin"},
                               {&EventBus::crystalChanged, "crystal"},
                               {&EventBus::myRankChanged, "rank"},
                               {&EventBus::myLpChanged, "lp"},
                               {&EventBus::unreadMailsChanged, "unread"}}) {
      // The init-capture gives each handler its own std::string, which outlives the loop and makes
      // name + " " a string concatenation; two char pointers could not be added.
      events.Add((bus.*event).Subscribe(
          [this, name = std::string(name)](int value) { Note(name + " " + std::to_string(value)); }));
    }
    events.Add(bus.cardUpdated.Subscribe([this](const Core::Card& c) { Note("card " + c._id); }));
    // Season and trophy are all that reaches the journal. A change to the received rewards has to
    // be checked on the session itself.
    events.Add(bus.seasonRecordChanged.Subscribe([this](const Core::SeasonRecord& r) {
      Note("season " + std::to_string(r.season) + " trophy " + std::to_string(r.trophy));
    }));
    events.Add(bus.avatarNameChanged.Subscribe([this](const Protocol::AvatarNameChangeNotify& n) {
      Note("name " + n.id() + " " + n.name());
    }));
    // The brackets keep an empty socket id visible, as "[]".
    events.Add(bus.avatarChanged.Subscribe([this](const Protocol::AvatarChangeNotify& n) {
      Note("avatar " + n.id() + " [" + n.socketid() + "] " + std::to_string(n.avatar()));
    }));
  }

  // Also called inside loops to bring the session back to these figures after an earlier pass has
  // changed them. The name equals the id, which is the state of a player without a chosen name.
  // Gold 100, crystal 10 and coin 5 are the base for the differences expected in the journals.
  void BindPlayer() {
    Protocol::LoginRes login;
    auto& data = *login.mutable_logindata();
    auto& user = *data.mutable_user();
    user.set_id("u-1");
    user.set_name("u-1");
    user.set_avatar(101);
    user.set_gold(100);
    user.set_crystal(10);
    user.set_coin(5);
    user.set_chargedcoin(3);
    // Calling the mutable accessor is enough to mark a submessage as present, even though its
    // fields all stay at their defaults.
    data.mutable_totalrecord();
    data.mutable_dailyrecord();
    auto& card = *data.add_cards();
    card.set_id("c-1");
    card.set_type(101);
    *data.add_seasons() = WireSeason(4, 80);
    world.session().Bind(login);
  }

  // Declared before installAnalytics, whose initializer uses it. Members are destroyed in reverse
  // order, so the installed service is taken down while this pointer still holds the recorder.
  std::shared_ptr<sdk::RecordingAnalytics> analytics = std::make_shared<sdk::RecordingAnalytics>();
  sdk::ScopedService<sdk::Analytics> installAnalytics{analytics};
  // Source of the token passed to OnSuccess. As a fixture member it lives for the whole test body,
  // so the callback's owner is still there when the answer arrives.
  eng::LifetimeSource screen;
};

TEST_F(ProfileRequestsTest, BuildersSendTheirMessageAndKindAndAreReturnedWhenDropped) {
  struct Case {
    const char* name;
    // Building is put off until the loop, after requestQueued has been subscribed to. A request
    // built in the table itself could be queued before anyone counts it.
    std::function<std::shared_ptr<IGameRequest>()> build;
    EventType type;
    bool nonBlock;
    // The exact serialized message. Values containing zero bytes are made with an explicit length,
    // because a std::string built from a char pointer alone would end at the first zero.
    std::string bytes;
  };
  GameClient& client = GameClient::Instance();
  // Fields at their default are not written: avatar 0 gives no bytes at all, and the free reward
  // takes 10 bytes where the premium one takes 15. Some literals are split, as in "\x02" "Bo",
  // because a hex escape swallows every hex digit that follows and B would become part of the
  // number. No split is needed before "hi" or "u-2".
  const Case cases[] = {
      {"verify", [&] { return client.VerifyName("Bo"); }, EventType::VerifyUserNameReq, false, "\x0a\x02" "Bo"},
      {"avatar", [&] { return client.ChangeAvatar(7); }, EventType::ChangeAvatarReq, false,
       std::string("\x0d\x07\x00\x00\x00", 5)},
      {"avatar 0 is empty", [&] { return client.ChangeAvatar(0); }, EventType::ChangeAvatarReq, false, ""},
      {"name", [&] { return client.ChangeName("Bo"); }, EventType::ChangeNameReq, false, "\x0a\x02" "Bo"},
      {"main view", [&] { return client.EnterMainView(); }, EventType::EnterMainViewReq, true, ""},
      {"free season reward", [&] { return client.GetSeasonRewardReq(3, false, 5); }, EventType::GetSeasonRewardReq,
       false, std::string("\x0d\x03\x00\x00\x00\x1d\x05\x00\x00\x00", 10)},
      {"premium season reward", [&] { return client.GetSeasonRewardReq(3, true, 5); },
       EventType::GetSeasonRewardReq, false, std::string("\x0d\x03\x00\x00\x00\x15\x01\x00\x00\x00\x1d\x05\x00\x00\x00", 15)},
      {"user info", [&] { return client.GetUserInfo("u-2"); }, EventType::GetUserInfo, true, "\x0a\x03u-2"},
      {"self-introduction", [&] { return client.ChangeSelfIntroduction("hi"); }, EventType::ChangeSelfIntroduction,
       false, "\x0a\x02hi"},
      {"report", [&] { return client.ReportUser("u-2", "USER_REPORT_REASON_CHEAT", "b-9"); }, EventType::ReportUser,
       false, "\x0a\x03u-2\x12\x18USER_REPORT_REASON_CHEAT\x1a\x03" "b-9"},
  };
  int queued = 0;
  events.Add(EventBus::Instance().requestQueued.Subscribe([&](EventType) { ++queued; }));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto request = c.build();
    // Stops the test here, since the checks below dereference the request.
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->Type(), c.type);
    EXPECT_EQ(request->IsNonBlock(), c.nonBlock);
    EXPECT_EQ(request->data, Bytes(c.bytes));
  }
  // The count is read after a harness step, so a request queued during that step would be caught
  // too.
  world.harness.Step();
  EXPECT_EQ(queued, 0) << "no connection: every request is dropped";
}

// The request itself stores the name and announces it; the crystal total is applied by the
// caller's OnSuccess callback, which runs afterwards. From 10 crystal, an answer of 4 adds
// "crystal -6" after the name line, while an answer of 10 changes nothing and so raises nothing.
TEST_F(ProfileRequestsTest, ANameChangeIsAnnouncedBeforeTheCallerAppliesItsCrystal) {
  for (const int crystal : {4, 10}) {
    SCOPED_TRACE(crystal);
    // The first pass leaves 4 crystal and the name "Bo". Without a fresh login the second pass
    // would go from 4 to 10 and journal "crystal 6".
    BindPlayer();
    // The subscriptions are live by now, so whatever the new login raised has to be dropped.
    journal.clear();
    Protocol::ChangeNameRes response;
    response.set_name("Bo");
    response.set_crystal(crystal);
    GameRequest::ChangeName request{Protocol::ChangeNameReq()};
    request.OnSuccess(screen.Token(), [this](const Protocol::ChangeNameRes& r) {
      world.session().SetCrystal(r.crystal());
      return true;
    });
    Answer(request, OkAck(response));
    const Strings expected = crystal == 4 ? Strings{"name u-1 Bo", "crystal -6"} : Strings{"name u-1 Bo"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(world.session().UserName(), "Bo");
    EXPECT_FALSE(world.session().IsEmptyName());
  }
}

TEST_F(ProfileRequestsTest, AvatarAndSelfIntroductionGoIntoTheSession) {
  Protocol::ChangeAvatarRes avatar;
  avatar.set_avatar(205);
  GameRequest::ChangeAvatar changeAvatar{Protocol::ChangeAvatarReq()};
  Answer(changeAvatar, OkAck(avatar));
  // No connection here, so no socket id.
  EXPECT_EQ(journal, Strings{"avatar u-1 [] 205"});
  EXPECT_EQ(world.session().Avatar(), 205);

  // The self-introduction raises none of the journaled events, so the empty journal expected below
  // must not still hold the avatar line.
  journal.clear();
  Protocol::ChangeSelfIntroductionRes intro;
  intro.set_msg("hello all");
  GameRequest::ChangeSelfIntroduction changeIntro{Protocol::ChangeSelfIntroductionReq()};
  Answer(changeIntro, OkAck(intro));
  EXPECT_EQ(journal, Strings{});
  EXPECT_EQ(world.session().SelfIntroduction(), "hello all");
}

// The answer's coin 500 and charged coin 40 differ from the 5 and 3 of the login, so copying
// either one would show in the session. The trophy goes from 80 to 95 through the record of season
// 4.
TEST_F(ProfileRequestsTest, TheMainViewRefreshSetsTheSeasonFiguresAndLeavesTheCoin) {
  Protocol::EnterMainViewRes response;
  response.set_season(4);
  response.set_seasonendtime(1800000000000);
  response.set_rank(0);  // the rank, lp and unread count the session already holds still raise
  response.set_lp(0);
  response.set_rankpercentile(12);
  *response.mutable_record() = WireSeason(4, 95);
  response.set_unreadmails(0);
  response.set_time(1700000000000);
  response.set_coin(500);
  response.set_chargedcoin(40);
  // The counters and reset times from here on all differ from one another, so two swapped fields
  // cannot pass unnoticed.
  response.set_coopplaycount(2);
  response.set_coinchargeadviewcount(3);
  response.set_lastcoinchargeadresettime(11);
  response.set_normallootboxadviewcount(4);
  response.set_lastnormallootboxadresettime(12);
  response.set_premiumlootboxadviewcount(5);
  response.set_lastpremiumlootboxadresettime(13);
  response.set_lastcoopplaycountresettime(14);
  response.set_coopplayadviewcount(6);
  GameRequest::EnterMainView request{Protocol::EnterMainViewReq()};
  Answer(request, OkAck(response));

  EXPECT_EQ(journal, (Strings{"rank 0", "lp 0", "unread 0", "season 4 trophy 95"}));
  const Session& session = world.session();
  EXPECT_EQ(session.Season(), 4);
  EXPECT_EQ(session.SeasonEndTime(), 1800000000000);
  EXPECT_EQ(session.RankPercentile(), 12);
  EXPECT_EQ(session.GetCurrentSeasonRecord().trophy, 95);
  EXPECT_EQ(session.Coin(), 5);
  EXPECT_EQ(session.ChargedCoin(), 3);
  EXPECT_EQ(session.CoopPlayCount(), 2);
  EXPECT_EQ(session.CoinChargeAdViewCount(), 3);
  EXPECT_EQ(session.GetContext().user.lastCoinChargeAdResetTime, 11);
  EXPECT_EQ(session.NormalLootBoxAdViewCount(), 4);
  EXPECT_EQ(session.LastNormalLootBoxAdResetTime(), 12);
  EXPECT_EQ(session.PremiumLootBoxAdViewCount(), 5);
  EXPECT_EQ(session.LastPremiumLootBoxAdResetTime(), 13);
  EXPECT_EQ(session.LastCoopPlayCountResetTime(), 14);
  EXPECT_EQ(session.CoopPlayAdViewCount(), 6);
  // The server tick may move on between the answer and this check, so it is compared with a
  // margin. The conversion to double is exact for a number of this size.
  EXPECT_NEAR(static_cast<double>(session.GetCurrentServerTick()), 1700000000000.0, 60000.0);
}

TEST_F(ProfileRequestsTest, TheMainViewTellsOfBattleResultsAppliedMeanwhile) {
  for (const int applied : {0, 2}) {
    SCOPED_TRACE(applied);
    // The record is filled in although this test is about the alert: an answer without it is
    // refused as a whole and would never reach the count of applied results.
    Protocol::EnterMainViewRes response;
    *response.mutable_record() = WireSeason(4, 80);
    response.set_appliedbattleresults(applied);
    GameRequest::EnterMainView request{Protocol::EnterMainViewReq()};
    RequestPipeline::OnAck(request, OkAck(response));
    EXPECT_EQ(ui.shown, applied ? Strings{"alert ALERTER_BATTLE_RESULT_APPLIED [2]"} : Strings{});
    ui.shown.clear();
  }
}

// The answer carries new totals, and the events carry the difference to the login: crystal 15
// against 10 gives "crystal 5", coin 6 against 5 gives "coin 1", and gold 100 against 100 raises
// nothing. Analytics gets the gold and crystal gains but no coin entry. The reward popup comes
// last in the journal, after the currencies, the season record and the cards.
TEST_F(ProfileRequestsTest, ASeasonRewardAppliesItsGrantInTheStyleOfItsTrack) {
  struct Case {
    const char* name;
    // Category 0 is shown in the free style, while both 1 and 7 come out as premium.
    int category;
    int gold;
    std::optional<RewardCategory> popup;  // none: the answer grants nothing to show
    Strings expected;                     // before the popup
    std::vector<sdk::RecordedEvent> analytics;
  };
  const Strings rest = {"crystal 5", "coin 1", "season 4 trophy 80", "card c-9", "card c-1"};
  const sdk::RecordedEvent crystal{"inc_crystal", {{"get-season-reward", std::int64_t{5}}}};
  // In the last case gold goes from 100 to -2147483648. The difference, -2147483748, does not fit
  // an int and wraps by 4294967296 to 2147483548, which is what both the event and the analytics
  // entry report.
  const Case cases[] = {
      {"free track", 0, 100, RewardCategory::Free, rest, {crystal}},
      {"premium track", 1, 160, RewardCategory::Premium,
       {"gold 60", "crystal 5", "coin 1", "season 4 trophy 80", "card c-9", "card c-1"},
       {{"inc_gold", {{"get-season-reward", std::int64_t{60}}}}, crystal}},
      {"any other track shows as premium", 7, 100, RewardCategory::Premium, rest, {crystal}},
      {"nothing to show: no popup, the cards still stored", 0, 100, std::nullopt, rest, {crystal}},
      {"a change beyond the int range wraps", 0, std::numeric_limits<int>::min(), std::nullopt,
       {"gold 2147483548", "crystal 5", "coin 1", "season 4 trophy 80", "card c-9", "card c-1"},
       {{"inc_gold", {{"get-season-reward", std::int64_t{2147483548}}}}, crystal}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs the same starting totals, because the differences are measured against them.
    BindPlayer();
    journal.clear();
    analytics->Clear();
    Protocol::GetSeasonRewardRes response;
    response.set_category(c.category);
    response.set_gold(c.gold);
    response.set_crystal(15);
    response.set_coin(6);
    *response.mutable_record() = WireSeason(4, 80);
    response.mutable_record()->add_rewardsreceived()->set_level(5);
    // The rewards list feeds the popup alone. Left empty, there is no popup, yet currencies, cards
    // and emotes are still applied from their own fields.
    if (c.popup) {
      response.add_rewards()->set_category(4);
      response.add_rewards()->set_category(4);
    }
    // The player already owns c-1 of type 101, so only c-9 counts as a new hero; that is the final
    // 1 in the popup line.
    for (auto [id, type] : {std::pair{"c-9", 205}, {"c-1", 101}}) {
      auto& card = *response.add_updatedcards();
      card.set_id(id);
      card.set_type(type);
    }
    response.add_addedemotes()->set_type(12);
    GameRequest::GetSeasonReward request{Protocol::GetSeasonRewardReq()};
    Answer(request, OkAck(response));
    Strings expected = c.expected;
    // Two rewards, one of them the new hero.
    if (c.popup) expected.push_back("reward " + std::to_string(static_cast<int>(*c.popup)) + " 2 1");
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(analytics->Events(), c.analytics);
    // The reward received at level 5 is absent from the journal line, so its arrival is checked
    // here.
    EXPECT_EQ(world.session().FindSeasonRecord(4).rewardsReceived.size(), 1U);
    EXPECT_NE(world.session().FindCardByType(205), Core::Card::Null);
    EXPECT_EQ(world.session().Emotes()->back().type, 12);
  }
}

// Answers without the season's record are refused whole; refusals reach the toast.
TEST_F(ProfileRequestsTest, AFailedAnswerChangesNothing) {
  struct Case {
    const char* name;
    // A factory, so that each case answers a request of its own.
    std::function<std::shared_ptr<IGameRequest>()> request;
    PacketReader ack;
    std::string shown;  // the toast, or a part of the processing-error popup
  };
  // The rank and unread count are set so that applying even part of the answer before the record
  // check would show in the journal or the session. The reward below carries gold and a card for
  // the same reason.
  Protocol::EnterMainViewRes mainView;
  mainView.set_rank(9);
  mainView.set_unreadmails(4);
  Protocol::GetSeasonRewardRes reward;
  reward.set_gold(900);
  reward.add_rewards()->set_category(1);
  reward.add_updatedcards()->set_id("c-9");
  const Case cases[] = {
      {"main view without its record",
       [] { return std::make_shared<GameRequest::EnterMainView>(Protocol::EnterMainViewReq()); }, OkAck(mainView),
       "EnterMainViewRes.record"},
      {"season reward without its record",
       [] { return std::make_shared<GameRequest::GetSeasonReward>(Protocol::GetSeasonRewardReq()); }, OkAck(reward),
       "GetSeasonRewardRes.record"},
      {"name change refused", [] { return std::make_shared<GameRequest::ChangeName>(Protocol::ChangeNameReq()); },
       ErrorAck(201), "alert ERROR_CrystalNotEnough [ctx]"},
      {"avatar change refused", [] { return std::make_shared<GameRequest::ChangeAvatar>(Protocol::ChangeAvatarReq()); },
       ErrorAck(201), "alert ERROR_CrystalNotEnough [ctx]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // There is no new login between the cases: none of them may change the session, so the one
    // from the constructor has to last through all four.
    journal.clear();
    // The temporary shared pointer keeps the request alive until the end of this statement, which
    // covers the whole of OnAck.
    RequestPipeline::OnAck(*c.request(), c.ack);
    ASSERT_EQ(ui.shown.size(), 1U);
    // For a missing record just the field name is looked for within the popup's text, so the
    // wording around it is free to change.
    EXPECT_NE(ui.shown[0].find(c.shown), std::string::npos) << ui.shown[0];
    ui.shown.clear();
    EXPECT_EQ(journal, Strings{});
    EXPECT_TRUE(analytics->Events().empty());
    // The values of the login must still stand: 100 gold and not 900, rank 0 and not 9, and one
    // card, since c-9 was not stored.
    EXPECT_EQ(world.session().Gold(), 100);
    EXPECT_EQ(world.session().Rank(), 0);
    EXPECT_EQ(world.session().UserName(), "u-1");
    EXPECT_EQ(world.session().Avatar(), 101);
    EXPECT_EQ(world.session().Cards()->size(), 1U);
  }
}

}  // namespace
