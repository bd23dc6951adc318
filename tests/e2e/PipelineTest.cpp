/*
 * Drives the client's request pipeline against a scripted game server and checks what travels,
 * what is shown and in which order the steps happen. A test scripts replies where the default
 * success won't do, connects, pushes requests and pumps the client until the journal, the server
 * or the recorded screens show the awaited step. A reply rule has to be in place before the push
 * it is meant for. The connection state decides which requests get through, so tests stop at
 * ConnectAndWait or go on to Logined with LoginAndWait.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "e2e/PipelineClientTest.h"
#include "foundation/localization/Localization.h"
#include "net/RequestPipeline.h"
#include "platform/core/Log.h"

namespace e2e {
namespace {

using Strings = std::vector<std::string>;

// Matches whole lines, so a journal entry has to equal the text exactly; part of one doesn't
// count.
bool Contains(const Strings& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class PipelineE2eTest : public PipelineClientTest {};

TEST_F(PipelineE2eTest, BlockingRequestsGoOneAtATimeInOrderWhileNonBlockingOnesPass) {
  // The hold keeps the first blocking request unanswered until Release, which gives the test a
  // stable moment to look at the locked queue. Requests without a rule succeed with gold=0.
  server->SetScenario({{"rules", {{{"request", "OpenLootBoxReq"}, {"reply", {{"body", {{"gold", 5}}}, {"hold", true}}}}}}});
  LoginAndWait();
  requests->Push(Request(EventType::OpenLootBoxReq));
  requests->Push(Request(EventType::SwapCardReq));
  requests->Push(Request(EventType::UpgradeCardReq));
  requests->Push(Request(EventType::ReportAlive, true));
  ASSERT_TRUE(PumpUntilReceived(2));
  // Two requests have arrived by now; the extra pumping gives SwapCardReq time to slip out if the
  // lock failed to hold it back.
  Pump(ms(100));
  // ReportAlive was pushed last yet arrives first, because a non-blocking request doesn't wait its
  // turn in the queue.
  EXPECT_EQ(Received(), (Strings{"ReportAlive", "OpenLootBoxReq"}));
  EXPECT_TRUE(requests->IsRequestLocked());
  EXPECT_EQ(requests->ProcessingRequest(), EventType::OpenLootBoxReq);
  ASSERT_TRUE(PumpUntil([&] { return Contains(journal, "processed ReportAlive"); }));

  ASSERT_EQ(server->Release({{"name", "OpenLootBoxReq"}}), 1);
  ASSERT_TRUE(PumpUntil([&] { return Contains(journal, "processed UpgradeCardReq"); }));
  EXPECT_EQ(Received(), (Strings{"ReportAlive", "OpenLootBoxReq", "SwapCardReq", "UpgradeCardReq"}));
  // The two kinds finish in opposite order: a blocking request runs its success step before
  // "processed", while ReportAlive is reported processed first and runs its success step after.
  EXPECT_EQ(journal, (Strings{"queued OpenLootBoxReq", "queued SwapCardReq", "queued UpgradeCardReq",
                              "queued ReportAlive", "processed ReportAlive", "ReportAlive class success gold=0",
                              "OpenLootBoxReq class success gold=5", "processed OpenLootBoxReq",
                              "SwapCardReq class success gold=0", "processed SwapCardReq",
                              "UpgradeCardReq class success gold=0", "processed UpgradeCardReq"}));
  EXPECT_FALSE(requests->IsRequestLocked());
  EXPECT_TRUE(gameUi.shown.empty());
}

// Requests refused in this state leave no "queued" line either, so they are turned away at the
// push and don't wait for the login. Being non-blocking doesn't help ChatReq.
TEST_F(PipelineE2eTest, BeforeLoginOnlyLoginAndAccountCreationGoOut) {
  ConnectAndWait();  // Logining
  requests->Push(Request(EventType::EnterLobbyReq));
  requests->Push(Request(EventType::ChatReq, true));
  requests->Push(Request(EventType::CreateAccountReq));
  requests->Push(Request(EventType::LoginReq));
  ASSERT_TRUE(PumpUntil([&] { return Contains(journal, "processed LoginReq"); }));
  Pump(ms(50));
  EXPECT_EQ(Received(), (Strings{"CreateAccountReq", "LoginReq"}));
  EXPECT_EQ(journal, (Strings{"queued CreateAccountReq", "queued LoginReq", "CreateAccountReq class success gold=0",
                              "processed CreateAccountReq", "LoginReq class success gold=0", "processed LoginReq"}));
}

TEST_F(PipelineE2eTest, ResultCodesFromTheServer) {
  const std::string maintenance = R"({"message":"back soon","startTime":0,"endTime":0})";
  // Built from the pipeline's own key, so the expectation follows the current language. Just its
  // first line is compared, since the arguments left empty here may be filled in the real message.
  const std::string failed =
      Localization::Current().GetFormat(RequestPipeline::ProcessingErrorKey, "OpenLootBoxReq", "", "");
  struct Case {
    const char* name;
    nlohmann::json reply;
    std::string shown;  // the first thing shown; a prefix for the processing error
  };
  // An empty `shown` means success with nothing on screen. The last two replies use `args` to
  // replace the usual code and body: one puts a word where the code belongs, the other pairs code
  // 1 with a body that can't be parsed.
  const std::vector<Case> cases = {
      {"ok", {{"code", 1}, {"body", {{"gold", 9}}}}, ""},
      {"coin not enough", {{"code", 200}, {"error", {{"context", "ctx"}, {"stack", ""}}}},
       "alert ERROR_CoinNotEnough [ctx]"},
      {"internal error", {{"code", 500}, {"error", {{"context", "c"}, {"stack", "s"}}}}, "error InternalError [c] [s]"},
      {"expired session", {{"code", 102}}, "confirm " + Localization::Current().Get("ERROR_SESSION_EXPIRED")},
      {"maintenance", {{"code", 501}, {"error", {{"context", maintenance}, {"stack", ""}}}}, "confirm back soon\n"},
      {"a word for a code", {{"args", {"oops"}}}, "alert ERROR_PacketError []"},
      {"unreadable response", {{"args", {1, {{"$hex", "ff"}}}}},
       "error " + failed.substr(0, failed.find('\n') + 1)},
  };
  LoginAndWait();
  // All cases share one session, so each also proves that the failure before it left the queue
  // usable. Shown lines and journal are cleared per case, but `confirms` keeps growing: codes 102
  // and 501 add one each, giving the 2 checked below.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gameUi.shown.clear();
    journal.clear();
    server->SetScenario({{"rules", {{{"request", "OpenLootBoxReq"}, {"reply", c.reply}}}}});
    requests->Push(Request(EventType::OpenLootBoxReq));
    // A failed request ends with "processed" too, so the same wait serves every case.
    ASSERT_TRUE(PumpUntil([&] { return Contains(journal, "processed OpenLootBoxReq"); }));
    if (c.shown.empty()) {
      EXPECT_TRUE(gameUi.shown.empty());
      EXPECT_TRUE(Contains(journal, "OpenLootBoxReq class success gold=9"));
    } else {
      ASSERT_EQ(gameUi.shown.size(), 1u);
      EXPECT_TRUE(gameUi.shown[0].starts_with(c.shown)) << gameUi.shown[0];
    }
  }

  // Each end-of-session popup disconnects and returns to the title when confirmed.
  ASSERT_EQ(gameUi.confirms.size(), 2u);
  // Drops what the last case showed, so that the scene change is the single entry left to compare.
  gameUi.shown.clear();
  gameUi.PressConfirm();
  EXPECT_EQ(Client().SocketManager(), nullptr);
  EXPECT_EQ(Client().ConnectionState(), ConnectionStates::Disconnected);
  EXPECT_EQ(gameUi.shown, (Strings{"scene bootstrap"}));
}

TEST_F(PipelineE2eTest, ALostConnectionFreesTheQueueWithoutCallbacks) {
  server->SetScenario({{"rules", {{{"request", "OpenLootBoxReq"}, {"reply", {{"code", 1}, {"hold", true}}}}}}});
  LoginAndWait();
  auto held = Request(EventType::OpenLootBoxReq);
  bool called = false;
  // Stays alive for the whole test, so silent callbacks come from the dropped queue and not from
  // an ended lifetime.
  eng::LifetimeSource screen;
  held->OnSuccess(screen.Token(), [&](const auto&) { return called = true; })
      .OnError(screen.Token(), [&](auto, const auto&) { return called = true; });
  requests->Push(held);
  requests->Push(Request(EventType::SwapCardReq));
  // The drop must hit a request the server already has, with SwapCardReq still waiting behind it.
  ASSERT_TRUE(PumpUntil([&] { return server->Held().size() == 1; }));
  // Whoever hears of the loss finds the queue dropped already.
  std::vector<std::pair<bool, EventType>> heard;
  // Samples the lock and the current request inside the event itself; checking after the pump
  // would miss a queue that is freed too late.
  auto listening = EventBus::Instance().disconnected.Subscribe(
      [&] { heard.emplace_back(requests->IsRequestLocked(), requests->ProcessingRequest()); });

  ASSERT_EQ(server->Drop(), 1);
  ASSERT_TRUE(PumpUntil([&] { return events.Count("disconnected") == 1; }));
  EXPECT_EQ(heard, (std::vector<std::pair<bool, EventType>>{{false, EventType::None}}));
  EXPECT_FALSE(requests->IsRequestLocked());
  // Lets go of the held reply after its connection is gone; it must not reach the old request's
  // callbacks.
  server->Release();
  // The client reconnects by itself and logs in again; the queue is free for that login's requests.
  ASSERT_TRUE(PumpUntil([&] { return logins == 2; }));
  Client().SetConnectionState(ConnectionStates::Logined);
  requests->Push(Request(EventType::UpgradeCardReq));
  ASSERT_TRUE(PumpUntil([&] { return Contains(journal, "processed UpgradeCardReq"); }));
  // SwapCardReq is absent: waiting requests are dropped with the connection and aren't sent again
  // after the reconnect.
  EXPECT_EQ(Received(), (Strings{"OpenLootBoxReq", "UpgradeCardReq"}));
  EXPECT_FALSE(called);
  EXPECT_FALSE(Contains(journal, "OpenLootBoxReq class success gold=0"));
}

TEST_F(PipelineE2eTest, AnUnansweredRequestHoldsTheQueueUntilDisconnect) {
  server->SetScenario({{"rules", {{{"request", "OpenLootBoxReq"}, {"reply", {{"never", true}}}}}}});
  LoginAndWait();
  requests->Push(Request(EventType::OpenLootBoxReq));
  requests->Push(Request(EventType::SwapCardReq));
  ASSERT_TRUE(PumpUntilReceived(1));
  harness.Step(70);  // more than a second of client time
  EXPECT_TRUE(requests->IsRequestLocked());
  // The lock's clock keeps running without freeing the queue by itself; the disconnect below sets
  // it back to 0.
  EXPECT_GT(requests->ElapsedTimeFromRequestLocked(), 1000);
  EXPECT_EQ(Received(), (Strings{"OpenLootBoxReq"}));

  Client().Disconnect();
  // Nothing is pumped between Disconnect and these checks, so the queue has to be cleared within
  // that call.
  EXPECT_FALSE(requests->IsRequestLocked()) << "dropped by the disconnect itself, not a frame later";
  EXPECT_EQ(requests->ProcessingRequest(), EventType::None);
  EXPECT_EQ(requests->ElapsedTimeFromRequestLocked(), 0);

  // The waiting request went too: the next session's queue starts with its own requests.
  LoginAndWait();
  requests->Push(Request(EventType::UpgradeCardReq));
  ASSERT_TRUE(PumpUntil([&] { return Contains(journal, "processed UpgradeCardReq"); }));
  // The server's list spans both sessions, which is why the first session's request still leads
  // it.
  EXPECT_EQ(Received(), (Strings{"OpenLootBoxReq", "UpgradeCardReq"}));
}

TEST_F(PipelineE2eTest, NothingLogsTheCredentialsOfALogin) {
  class Login final : public GameRequestBase<Protocol::LoginReq, Protocol::LoginRes> {
   public:
    explicit Login(const Protocol::LoginReq& request) : GameRequestBase(request) {}
    EventType Type() const override { return EventType::LoginReq; }

   protected:
    // Throws on a good reply, so that a login the server accepts also ends in an error report, a
    // second path on which request data could leak.
    bool HandleSuccess(const Protocol::LoginRes&) override { throw std::runtime_error("no login handler here"); }
  };
  const std::string token = "tok-3f9a-secret";
  Strings logged;
  // The capture writes to the local `logged`, so it has to be taken off again while that vector
  // exists. Each line is copied, as a view may not outlive the call.
  eng::Log::SetCapture([&](eng::LogLevel, std::string_view line) { logged.emplace_back(line); });
  eng::Log::SetRouteToStderr(true);
  // With `times` at 1 the rule covers the first login alone: that one fails with code 500, the
  // second succeeds and runs into the throwing handler.
  server->SetScenario({{"rules", {{{"request", "LoginReq"}, {"reply", {{"code", 500}, {"error", {{"context", "c"}}}}}, {"times", 1}}}}});
  ConnectAndWait();
  Protocol::LoginReq login;
  login.set_authtype(3);
  login.set_authid("id-1");
  login.set_authtoken(token);
  requests->Push(std::make_shared<Login>(login));
  requests->Push(std::make_shared<Login>(login));
  // The first login already satisfies the journal check; the count of 2 shown errors is what waits
  // for the second.
  ASSERT_TRUE(PumpUntil([&] { return Contains(journal, "processed LoginReq") && gameUi.shown.size() == 2; }));
  eng::Log::SetRouteToStderr(false);
  eng::Log::SetCapture({});

  // It did travel (the server's log keeps it redacted).
  const auto body = server->Entries("request").at(0)["body"];
  // An intact id proves the login body arrived, so the token's absence from the logs isn't merely
  // due to nothing having been sent.
  EXPECT_EQ(body["authId"], "id-1");
  EXPECT_EQ(body["authToken"], "[redacted]");
  for (const auto& line : logged) EXPECT_EQ(line.find(token), std::string::npos) << line;
  for (const auto& line : gameUi.shown) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

}  // namespace
}  // namespace e2e
