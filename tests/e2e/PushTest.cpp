/*
 * Sends seven pushes through the test server to a connected client and checks which become events,
 * which change the session and which end as log warnings. The fixture turns each event it listens
 * to into one line of text in `pushes`, so a single comparison covers kind, value and order. Log
 * lines that start with "push dropped" are gathered in `dropped`. The listeners are set up before
 * the client connects, so no push can come too early for them.
 */
#include <memory>
#include <string>
#include <vector>

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/ManualSessionInfo.h"
#include "e2e/PipelineClientTest.h"
#include "foundation/balance/BalanceData.h"
#include "platform/core/Log.h"

namespace e2e {
namespace {

using Strings = std::vector<std::string>;

class PushE2eTest : public PipelineClientTest {
 protected:
  void SetUp() override {
    PipelineClientTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it is tested here before
    // anything is subscribed.
    if (IsSkipped()) return;
    EventBus& bus = EventBus::Instance();
    _subscriptions.Add(bus.noticeChanged.Subscribe([this](const std::vector<std::string>& notices) {
      pushes.push_back("noticeChanged " + std::to_string(notices.size()));
    }));
    _subscriptions.Add(bus.mailReceived.Subscribe([this](const Core::Mail& mail) { pushes.push_back("mailReceived " + mail._id); }));
    _subscriptions.Add(bus.unreadMailsChanged.Subscribe([this](int count) {
      pushes.push_back("unreadMailsChanged " + std::to_string(count));
    }));
    _subscriptions.Add(bus.battleStarted.Subscribe([this] { pushes.push_back("battleStarted"); }));
    _subscriptions.Add(bus.matchmakingSucceed.Subscribe([this](const Core::BattleInfo& info) {
      // Takes the battle's id at the moment of the event: "bound b-1" shows that the battle had
      // the id before this listener ran.
      pushes.push_back("matchmakingSucceed " + info.id + " bound " + Battle::Instance().BattleId());
    }));
    eng::Log::SetCapture([this](eng::LogLevel, std::string_view line) {
      if (line.starts_with("push dropped")) dropped.emplace_back(line);
    });
  }
  // The capture holds `this` while the log outlives the fixture, so it is cleared before the
  // fixture is destroyed.
  void TearDown() override { eng::Log::SetCapture({}); }

  Strings pushes;
  Strings dropped;  // the warnings of failed pushes

 private:
  // Declared last, so it is destroyed before the two lists the callbacks write to.
  EventSubscriptions _subscriptions;
};

TEST_F(PushE2eTest, PushesFromTheServerBecomeEventsAndSessionChanges) {
  BattleContext battle(BattleContext::Setup{std::make_shared<BalanceData>(), std::make_shared<ManualSessionInfo>("me"),
                                            nullptr, nullptr, nullptr});
  BattleContext::SetCurrent(&battle);
  ConnectAndWait();  // pushes are dispatched before the login as well

  const std::vector<nlohmann::json> sent = {
      {{"name", "NoticeChangeNotify"}, {"body", {{"notices", {"a", "b"}}}}},
      {{"name", "MailNotify"}, {"body", {{"mail", {{"id", "m-1"}}}}}},
      {{"name", "MailNotify"}, {"bytes", {{"$hex", "ff"}}}},          // unreadable: counted, not received
      {{"args", {"NoSuchNotify", {{"$hex", ""}}}}},                    // no message type: dropped
      {{"args", {"LoginReq", {{"$hex", ""}}}}},                        // a request name: ignored
      {{"args", {"BattleStartNotify"}}},                               // no bytes needed
      {{"name", "MatchingSuccessNotify"},
       {"body", {{"battle", {{"id", "b-1"}, {"type", "Dual"}, {"players", {{{"userId", "me"}}, {{"userId", "you"}}}}}}}}},
  };
  for (const auto& push : sent) ASSERT_EQ(server->Push(push), 1);
  ASSERT_TRUE(PumpUntil([&] { return pushes.size() == 6; }));
  // The wait ends at the sixth event; these 50 ms give a wrong seventh one time to arrive and fail
  // the comparison below.
  Pump(ms(50));
  BattleContext::SetCurrent(nullptr);

  // The unread count changes before the mail is announced. The unreadable mail still raises it
  // from 1 to 2 but has no "mailReceived" line.
  EXPECT_EQ(pushes, (Strings{"noticeChanged 2", "unreadMailsChanged 1", "mailReceived m-1", "unreadMailsChanged 2",
                             "battleStarted", "matchmakingSucceed b-1 bound b-1"}));
  EXPECT_EQ(gameUi.shown, (Strings{"vibrate", "view 6"}));
  ASSERT_TRUE(Session::Require().Notices());
  EXPECT_EQ(*Session::Require().Notices(), (Strings{"a", "b"}));
  EXPECT_EQ(Session::Require().UnreadMails(), 2);

  // The two failures are named in the log.
  ASSERT_EQ(dropped.size(), 2u);
  EXPECT_NE(dropped[0].find("MailNotify"), std::string::npos) << dropped[0];
  EXPECT_NE(dropped[1].find("NoSuchNotify"), std::string::npos) << dropped[1];
}

}  // namespace
}  // namespace e2e
