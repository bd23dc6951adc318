/*
 * Checks the battle requests the client builds: the type and bytes they carry, and what handling
 * an answer does to the session, the event bus, the UI and the analytics. No server takes part; a
 * test builds a request and hands it a made-up acknowledgement, through Process or through the
 * pipeline. The fixture logs a player in with known totals and writes bus events to a journal, so
 * expectations are differences from those starting values. Session, UI log and journal outlive a
 * single table case, so loops clear or reset what the next case measures.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/events/EventBus.h"
#include "net/GameClient.h"
#include "net/RequestPipeline.h"
#include "net/support/Acks.h"
#include "net/support/RecordingGameUi.h"
#include "net/support/SessionWorld.h"
#include "platform/engine/Time.h"
#include "platform/sdk/RecordingAnalytics.h"
#include "protocol/MessageCodec.h"

namespace {

using net_test::OkAck;

using Strings = std::vector<std::string>;

// Gives the serialized bytes of a message that fill has populated. A lambda cannot deduce Message
// through std::function, so callers name it, as in Wire<Start>(...); that also lets the generic
// auto& lambdas below work.
template <class Message>
std::string Wire(const std::function<void(Message&)>& fill) {
  Message message;
  fill(message);
  return MessageCodec::Serialize(message);
}

// A logged-in player on a client that never connects: the builders' pushes are dropped, but the
// requests they return carry their messages and handle answers as usual.
class BattleRequestsTest : public ::testing::Test {
 protected:
  BattleRequestsTest() {
    Protocol::LoginRes login;
    // These values are the baseline for the tests: coin 100, charged coin 3, highest tier 5, one
    // Dual play. Binding comes before the subscriptions, so nothing raised by the login can reach
    // the journal.
    auto& data = *login.mutable_logindata();
    data.mutable_user()->set_id("u1");
    data.mutable_user()->set_coin(100);
    data.mutable_user()->set_chargedcoin(3);
    data.mutable_user()->set_highesttier(5);
    data.mutable_totalrecord()->set_dualplaycount(1);
    // Touching the mutable accessor is enough to make the empty record present in the message.
    data.mutable_dailyrecord();
    world.session().Bind(login);

    EventBus& bus = EventBus::Instance();
    // Builds a handler that appends a fixed name to the journal. It keeps only the pointer, which
    // is fine for the string literals passed here.
    const auto note = [this](const char* name) { return [this, name] { journal.push_back(name); }; };
    subscriptions.Add(bus.matchmakingStarted.Subscribe(note("matchmakingStarted")));
    subscriptions.Add(bus.matchmakingStopped.Subscribe(note("matchmakingStopped")));
    subscriptions.Add(bus.customBattleCreated.Subscribe(note("customBattleCreated")));
    subscriptions.Add(bus.customBattleDestroyed.Subscribe(note("customBattleDestroyed")));
    subscriptions.Add(bus.recordChanged.Subscribe(note("recordChanged")));
    subscriptions.Add(
        bus.coinChanged.Subscribe([this](int delta) { journal.push_back("coinChanged " + std::to_string(delta)); }));
  }
  // The time scale is static state that outlives the fixture, and the slow-motion test ends with
  // it at 0. Resetting it here also covers a test that an ASSERT ended early.
  ~BattleRequestsTest() override { eng::Time::SetTimeScale(1.0f); }

  // A well-formed result: every record present.
  static Protocol::GetBattleResultRes Result(const std::string& type, bool custom = false) {
    Protocol::GetBattleResultRes result;
    result.set_battleid("b-1");
    result.set_type(type);
    result.set_custom(custom);
    result.set_iswin(true);
    // Tier, coin and charged coin repeat the login values, so a result left as it is brings no
    // promotion and no coin change; tests override just the fields they measure.
    result.set_newtier(5);
    result.set_coin(100);
    result.set_chargedcoin(3);
    result.mutable_totalrecord();
    result.mutable_dailyrecord();
    return result;
  }

  // Declaration order matters: analytics has to exist before installAnalytics takes it, and
  // subscriptions, declared last, is destroyed first, while the journal its handlers write to is
  // still alive.
  SessionWorld world;
  std::shared_ptr<sdk::RecordingAnalytics> analytics = std::make_shared<sdk::RecordingAnalytics>();
  sdk::ScopedService<sdk::Analytics> installAnalytics{analytics};
  RecordingGameUi ui;
  Strings journal;
  EventSubscriptions subscriptions;
};

TEST_F(BattleRequestsTest, BuildersSendTheirMessagesBlockingUnderTheirWireNames) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<IGameRequest>(GameClient&)> build;
    EventType type;
    // The expected payload bytes, empty for the two requests that send no fields.
    std::string message;
  };
  using Start = Protocol::StartMatchmakingReq;
  using Create = Protocol::CreateCustomBattleReq;
  const Case cases[] = {
      {"ranked search", [](GameClient& c) { return c.StartMatchmaking(BattleType::Dual); },
       EventType::StartMatchmakingReq, Wire<Start>([](Start& m) { m.set_type("Dual"); })},
      {"cooperative search", [](GameClient& c) { return c.StartMatchmaking(BattleType::Coop); },
       EventType::StartMatchmakingReq, Wire<Start>([](Start& m) { m.set_type("Coop"); })},
      {"stop", [](GameClient& c) { return c.StopMatchmaking(); }, EventType::StopMatchmakingReq, ""},
      {"invite", [](GameClient& c) { return c.CreateCustomBattle(BattleType::Dual, "Rival 한"); },
       EventType::CreateCustomBattle, Wire<Create>([](Create& m) {
         m.set_type("Dual");
         // The name mixes ASCII and Hangul, so the comparison also shows that multi-byte
         // characters reach the payload unaltered.
         m.set_targetname("Rival 한");
       })},
      {"join", [](GameClient& c) { return c.JoinCustomBattle("b-7"); }, EventType::JoinCustomBattle,
       Wire<Protocol::JoinCustomBattleReq>([](auto& m) { m.set_battleid("b-7"); })},
      {"reject", [](GameClient& c) { return c.RejectCustomBattleInvite("b-8"); }, EventType::RejectCustomBattleInvite,
       Wire<Protocol::RejectCustomBattleInviteReq>([](auto& m) { m.set_battleid("b-8"); })},
      {"withdraw", [](GameClient& c) { return c.DestroyCustomBattle(); }, EventType::DestroyCustomBattle, ""},
      {"result", [](GameClient& c) { return c.GetBattleResult("b-9"); }, EventType::GetBattleResult,
       Wire<Protocol::GetBattleResultReq>([](auto& m) { m.set_battleid("b-9"); })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::shared_ptr<IGameRequest> request = c.build(GameClient::Instance());
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->Type(), c.type);
    EXPECT_FALSE(request->IsNonBlock());
    // An empty message still has to be set: stop and withdraw carry a payload of zero bytes, which
    // differs from having no payload.
    ASSERT_TRUE(request->data.has_value());
    EXPECT_EQ(std::string(request->data->begin(), request->data->end()), c.message);
  }
}

TEST_F(BattleRequestsTest, SearchAndInvitationAnswersRaiseTheirEventAndAreHandled) {
  struct Case {
    std::function<std::shared_ptr<IGameRequest>(GameClient&)> build;
    // The journal expected after a successful answer; joining and rejecting raise none of the
    // subscribed events.
    Strings raised;
  };
  const Case cases[] = {
      {[](GameClient& c) { return c.StartMatchmaking(BattleType::Dual); }, {"matchmakingStarted"}},
      {[](GameClient& c) { return c.StopMatchmaking(); }, {"matchmakingStopped"}},
      {[](GameClient& c) { return c.CreateCustomBattle(BattleType::Dual, "rival"); }, {"customBattleCreated"}},
      {[](GameClient& c) { return c.DestroyCustomBattle(); }, {"customBattleDestroyed"}},
      {[](GameClient& c) { return c.JoinCustomBattle("b-1"); }, {}},
      {[](GameClient& c) { return c.RejectCustomBattleInvite("b-1"); }, {}},
  };
  for (const Case& c : cases) {
    const std::shared_ptr<IGameRequest> request = c.build(GameClient::Instance());
    SCOPED_TRACE(EventTypeExtensions::Name(request->Type()));
    // Cleared after the request is built, so what remains is what Process raised and not something
    // from building or from the previous case.
    journal.clear();
    // The responses have no fields: an empty attachment.
    EXPECT_TRUE(request->Process(OkAck(Protocol::StartMatchmakingRes())));
    EXPECT_EQ(journal, c.raised);
    // Errors are left to the caller and the common handling.
    EXPECT_FALSE(request->Process(PacketReader(sio::Packet(sio::PacketType::Ack, "", {300, std::string("{}")}))));
  }
  // The UI log is not cleared in the loop, so this covers the good and the error answer of all the
  // cases: neither shows anything.
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(BattleRequestsTest, AResultOpensThePopupOfItsKindAndRaisesTheHighestTierOnlyUpwards) {
  struct Case {
    const char* type;
    bool custom;
    bool isWin;
    int newTier;
    const char* popup;
    // The tier held afterwards, which is the higher of the starting 5 and newTier: 4 leaves 5, 7
    // gives 7. Coop and custom battles raise it too, though their popups do not mention a
    // promotion.
    int highestTier;
    bool dualAnalytics;
  };
  const Case cases[] = {
      {"Dual", false, true, 5, "battle-result", 5, true},  // the same tier: no promotion shown
      {"Dual", false, true, 6, "battle-result promoted", 6, true},
      {"Dual", false, false, 4, "battle-result", 5, true},
      {"Dual", true, true, 7, "custom-win", 7, true},  // a custom Dual battle counts as a Dual play
      {"Dual", true, false, 5, "custom-lose", 5, true},
      {"Coop", true, true, 5, "coop-result", 5, false},  // custom is read for Dual only
      {"Coop", false, false, 6, "coop-result", 6, false},
      {"dual", false, true, 5, "coop-result", 5, false},  // compared exactly
      {"", false, true, 5, "coop-result", 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + (c.custom ? " custom" : "") + " tier " + std::to_string(c.newTier));
    // Earlier cases raise the tier, for example to 6 in the second one, and the third expects 5
    // again.
    world.session().SetHighestTier(5);
    ui.shown.clear();
    // This has to drop user properties as well as events, since the Coop cases expect no
    // Property_PlayDual after Dual cases have set it.
    analytics->Clear();
    Protocol::GetBattleResultRes result = Result(c.type, c.custom);
    result.set_iswin(c.isWin);
    result.set_newtier(c.newTier);
    result.set_newrank(12);
    result.set_newlp(1350);

    EXPECT_TRUE(GameClient::Instance().GetBattleResult("b-1")->Process(OkAck(result)));
    EXPECT_EQ(ui.shown, Strings{c.popup}) << "at a time scale of 1 the popup opens at once";
    EXPECT_EQ(world.session().HighestTier(), c.highestTier);
    // Rank 12 and lp 1350 are the values put into the result above; they have to arrive in the
    // event unchanged.
    const std::vector<sdk::RecordedEvent> dualEnd{{"end_dual", {{"rank", std::int64_t{12}}, {"lp", std::int64_t{1350}}}}};
    EXPECT_EQ(analytics->Events(), c.dualAnalytics ? dualEnd : std::vector<sdk::RecordedEvent>{});
    EXPECT_EQ(analytics->UserProperty("Property_PlayDual").has_value(), c.dualAnalytics);
  }
}

TEST_F(BattleRequestsTest, AResultStoresTheNewTotalsAndRecordsBeforeTheAnalyticsReadThem) {
  Protocol::GetBattleResultRes result = Result("Dual");
  result.set_coin(150);
  result.set_chargedcoin(9);
  result.mutable_totalrecord()->set_dualplaycount(8);
  result.mutable_dailyrecord()->set_dualplaycount(2);
  // The ids are deliberately out of order: the session has to keep the sequence of the answer, 3
  // then 1, without sorting.
  result.add_eventmissionrecords()->set_eventid(3);
  result.add_eventmissionrecords()->set_eventid(1);
  const auto request = GameClient::Instance().GetBattleResult("b-1");
  ASSERT_TRUE(request->Process(OkAck(result)));

  const Session& session = world.session();
  // The delta is the new coin less the stored one, 150 - 100 = 50, and it is raised before
  // recordChanged. Charged coin going from 3 to 9 does not count towards it.
  EXPECT_EQ(journal, (Strings{"coinChanged 50", "recordChanged"}));
  EXPECT_EQ(session.Coin(), 150);
  EXPECT_EQ(session.ChargedCoin(), 9);
  EXPECT_EQ(session.TotalRecord().dualPlayCount, 8);
  EXPECT_EQ(session.DailyRecord().dualPlayCount, 2);
  const auto& missions = session.GetContext().eventMissions;
  ASSERT_NE(missions, nullptr);
  ASSERT_EQ(missions->size(), 2u);
  EXPECT_EQ((*missions)[0].eventId, 3);
  EXPECT_EQ((*missions)[1].eventId, 1);
  // The login record said 1 play and the result says 8, so reading 8 proves the new record was
  // stored before the property was set.
  EXPECT_EQ(analytics->UserProperty("Property_PlayDual"), "8");

  // The same coin again changes nothing there.
  journal.clear();
  // Now 150 meets a stored 150, a difference of 0, so coinChanged stays silent, while
  // recordChanged is raised although the records are the same as before.
  ASSERT_TRUE(GameClient::Instance().GetBattleResult("b-1")->Process(OkAck(result)));
  EXPECT_EQ(journal, Strings{"recordChanged"});
}

// The end's slow motion may still hold the game at a tenth of its speed, or stopped: the popup
// waits one real second all the same, never a second of slowed time.
TEST_F(BattleRequestsTest, WhileTheGameIsSlowedThePopupWaitsOneSecondOfRealTime) {
  // Incremented before use, so the passes bring tiers 7, 8 and 9, each above the one stored by the
  // pass before and therefore a promotion.
  int tier = 6;
  // 0.999 shows that even a slight slowdown delays the popup. A wait in game time would take about
  // ten seconds at 0.1 and would never end at 0.
  for (const float scale : {0.999f, 0.1f, 0.0f}) {
    SCOPED_TRACE(scale);
    ++tier;
    ui.shown.clear();
    eng::Time::SetTimeScale(scale);
    world.harness.Step();
    Protocol::GetBattleResultRes result = Result("Dual");
    result.set_newtier(tier);
    result.set_coin(130);
    ASSERT_TRUE(GameClient::Instance().GetBattleResult("b-1")->Process(OkAck(result)));
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(world.session().Coin(), 130) << "only the popup waits";
    EXPECT_EQ(world.session().HighestTier(), tier);

    world.harness.Step(63);  // just under one second of real time
    EXPECT_TRUE(ui.shown.empty());
    // The total is now 65 steps, just past the second that 63 steps fell short of.
    world.harness.Step(2);
    // The session already holds the new tier by now, so comparing at this point would find no
    // change; the promotion has to be worked out when the result is handled and carried through
    // the wait.
    EXPECT_EQ(ui.shown, Strings{"battle-result promoted"}) << "the popup learns the tier changed";
    // Nearly two more seconds, enough for a repeated popup to show itself.
    world.harness.Step(128);
    EXPECT_EQ(ui.shown.size(), 1u);
  }
}

TEST_F(BattleRequestsTest, AResultWithoutItsRecordsIsReportedAndChangesNothing) {
  struct Case {
    const char* missing;
    void (*strip)(Protocol::GetBattleResultRes&);
  };
  const Case cases[] = {
      {"GetBattleResultRes.totalRecord", [](Protocol::GetBattleResultRes& r) { r.clear_totalrecord(); }},
      {"GetBattleResultRes.dailyRecord", [](Protocol::GetBattleResultRes& r) { r.clear_dailyrecord(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    ui.shown.clear();
    Protocol::GetBattleResultRes result = Result("Dual");
    // Tier, coin and charged coin all differ from the session's 5, 100 and 3, so storing any of
    // them before the missing record is noticed would fail the checks below.
    result.set_newtier(9);
    result.set_coin(999);
    result.set_chargedcoin(99);
    c.strip(result);

    const auto request = GameClient::Instance().GetBattleResult("b-1");
    // The answer goes through the pipeline here, not straight to Process, because the error shown
    // in the UI is part of what is checked.
    RequestPipeline::OnAck(*request, OkAck(result));
    ASSERT_EQ(ui.shown.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(ui.shown[0].rfind("error [GetBattleResult] ", 0), 0u) << ui.shown[0];
    EXPECT_NE(ui.shown[0].find(c.missing), std::string::npos) << ui.shown[0];

    const Session& session = world.session();
    EXPECT_EQ(session.HighestTier(), 5);
    EXPECT_EQ(session.Coin(), 100);
    EXPECT_EQ(session.ChargedCoin(), 3);
    EXPECT_EQ(session.TotalRecord().dualPlayCount, 1);
    // Nothing resets the journal or the session between the two cases, so a change made by either
    // one would still be seen.
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(analytics->Events().empty());
  }
}

}  // namespace
