/*
 * Drives the game client against a local test server and checks the state, events, logins, popups
 * and server counters that follow. Network work goes on in the background, but its callbacks reach
 * the game when a frame runs: the pump and step helpers run frames, while WaitUntil just waits.
 * Reaching Logining is taken as the sign that a connection is up. Counters carry over between the
 * passes of a loop, so tests reset them or take a baseline first.
 */
#include <string>
#include <vector>

#include "e2e/support/ClientTest.h"
#include "foundation/localization/Localization.h"
#include "platform/core/Log.h"

namespace e2e {
namespace {

using Names = std::vector<std::string>;

class ConnectionTest : public ClientTest {};

TEST_F(ConnectionTest, ConnectRaisesTheEventsAndLogsInOnce) {
  Client().Connect();
  // Checked before a frame has run: Connect itself sets the state and raises connectStarted, while
  // the later events need frames.
  EXPECT_EQ(Client().ConnectionState(), ConnectionStates::Connecting);
  EXPECT_EQ(events.names, Names{"connectStarted"});
  ASSERT_TRUE(PumpUntil([this] { return Client().ConnectionState() == ConnectionStates::Logining; }));
  EXPECT_EQ(events.names, (Names{"connectStarted", "connectSucceed", "loginStarted"}));
  EXPECT_EQ(logins, 1);

  const auto clients = server->Clients();
  ASSERT_EQ(clients.size(), 1U);
  EXPECT_EQ(clients[0]["id"], Client().SocketId());
  EXPECT_FALSE(Client().SocketId().empty());
}

class PingTest : public ClientTest {
  nlohmann::json ServerOptions() const override { return {{"pingInterval", 50}, {"pingTimeout", 200}}; }
};

TEST_F(PingTest, TheServersPingsAreAnsweredAndTheSocketStays) {
  ConnectAndWait();
  const std::string id = Client().SocketId();
  // Five pongs at 50 ms apart take about 250 ms, longer than the 200 ms timeout, so a client that
  // left pings unanswered would not get this far.
  ASSERT_TRUE(PumpUntil([&] { return server->Clients()[0]["pongs"].get<int>() >= 5; }));
  EXPECT_EQ(server->Clients()[0]["id"], id);
  EXPECT_EQ(server->Count("disconnect"), 0);
  EXPECT_EQ(events.Count("disconnected"), 0);
}

TEST_F(ConnectionTest, ADroppedTransportReconnectsAndLogsInAgain) {
  for (const char* mode : {"close", "destroy"}) {
    SCOPED_TRACE(mode);
    // ConnectAndWait logs in once and the reconnection once more, so each pass starts from zero to
    // reach the 2 expected below.
    logins = 0;
    ConnectAndWait();
    const std::string first = Client().SocketId();
    // Forgets the first connection's events, so the connectSucceed counted below belongs to the
    // reconnection.
    events.Clear();
    // Slow handshakes keep the reconnection under way long enough to be seen.
    server->SetOptions({{"handshakeDelayMs", 300}});
    ASSERT_EQ(server->Drop(mode), 1);
    ASSERT_TRUE(PumpUntil([&] { return events.Count("disconnected") == 1; }));
    EXPECT_EQ(Client().ConnectionState(), ConnectionStates::Reconnecting);
    Pump(ms(150));  // past the retry check, which leaves a reconnecting socket alone
    EXPECT_TRUE(ui.popups.empty());

    server->SetOptions({{"handshakeDelayMs", 0}});
    ASSERT_TRUE(PumpUntil([this] { return Client().ConnectionState() == ConnectionStates::Logining; }));
    EXPECT_EQ(logins, 2);
    // A reconnection is a new Socket.IO session with a new id, and the client must have taken it
    // over from the old one.
    EXPECT_NE(Client().SocketId(), first);
    EXPECT_EQ(server->Clients()[0]["id"], Client().SocketId());
    EXPECT_EQ(events.Count("connectSucceed"), 1);
    EXPECT_EQ(events.Count("connectFailed"), 0);
    Client().Disconnect();
  }
}

// A disconnect sent by the server is final in Socket.IO, unlike a dropped transport: the socket
// does not reconnect by itself, so the player is asked. Yes connects again, No leads back to the
// bootstrap scene.
TEST_F(ConnectionTest, AServerDisconnectAsksWhetherToRetry) {
  for (const auto answer : {GameClientUi::Result::Yes, GameClientUi::Result::No}) {
    SCOPED_TRACE(static_cast<int>(answer));
    logins = 0;
    ui.popups.clear();
    ui.answered = 0;
    ui.scenes.clear();
    ConnectAndWait();
    // The server's handshake count includes the earlier pass, so the check below needs a baseline
    // and not a fixed number.
    const int connects = server->Count("handshake");
    ASSERT_EQ(server->Disconnect(), 1);
    ASSERT_TRUE(PumpUntil([&] { return !ui.popups.empty(); }));
    EXPECT_EQ(ui.popups[0].text, Localization::Current().Get(GameClient::RetryConnectKey));
    EXPECT_EQ(Client().ConnectionState(), ConnectionStates::Disconnected);
    EXPECT_EQ(server->Count("handshake"), connects) << "a server disconnect must not reconnect";
    EXPECT_EQ(events.Count("connectFailed"), 0);

    ui.Answer(answer);
    if (answer == GameClientUi::Result::Yes) {
      EXPECT_EQ(Client().ConnectionState(), ConnectionStates::Connecting);
      ASSERT_TRUE(PumpUntil([this] { return Client().ConnectionState() == ConnectionStates::Logining; }));
      EXPECT_EQ(logins, 2);
      EXPECT_TRUE(ui.scenes.empty());
    } else {
      EXPECT_EQ(ui.scenes, Names{"bootstrap"});
      EXPECT_EQ(Client().ConnectionState(), ConnectionStates::Disconnected);
    }
    Client().Disconnect();
  }
}

TEST_F(ConnectionTest, AStoppedServerGetsFiveAttemptsThenConnectFailed) {
  for (const char* mode : {"refuse", "close"}) {
    SCOPED_TRACE(mode);
    ConnectAndWait();
    events.Clear();
    server->Stop(mode);
    ASSERT_TRUE(PumpUntil([&] { return events.Count("connectFailed") == 1; }));
    // The server's refusals are compared in the refuse mode alone; the client's own error count,
    // one per failed attempt, is checked in both modes.
    if (std::string(mode) == "refuse") {
      EXPECT_EQ(server->Count("refused"), GameClient::DefaultReconnectionAttempts);
    }
    EXPECT_EQ(events.errors, GameClient::DefaultReconnectionAttempts);
    EXPECT_EQ(Client().ConnectionState(), ConnectionStates::Disconnected);
    // Gives the retry check time to run, which must neither reconnect nor report the failure a
    // second time.
    Pump(ms(150));
    EXPECT_EQ(events.Count("connectFailed"), 1);
    EXPECT_EQ(Client().ConnectionState(), ConnectionStates::Disconnected) << "a closed socket no longer reconnects";
    server->Start();
  }
}

TEST_F(ConnectionTest, AReconnectionThatGaveUpBeforeTheNextFrameIsToldOnlyByConnectFailed) {
  ConnectAndWait();
  events.Clear();
  server->Stop("refuse");
  // No frame runs until the socket has given up: the loss, the attempts and the failure reach the
  // main thread together, and the retry check runs after all of them.
  ASSERT_TRUE(WaitUntil([this] { return Client().SocketManager()->IsClosed(); }));
  // Half a second of frames delivers the waiting callbacks and then lets the retry check run.
  harness.StepSeconds(0.5);
  EXPECT_EQ(events.Count("disconnected"), 1);
  EXPECT_EQ(events.Count("connectFailed"), 1);
  EXPECT_TRUE(ui.popups.empty()) << "a retry question beside the failure's own notice";
  server->Start();
}

TEST_F(ConnectionTest, AFirstConnectToAStoppedServerRetriesFiveTimes) {
  server->Stop("refuse");
  Client().Connect();
  ASSERT_TRUE(PumpUntil([&] { return events.Count("connectFailed") == 1; }));
  // The first connect is not a reconnection attempt and adds one: with five attempts the server
  // refuses six times. Losing an established connection gives five.
  EXPECT_EQ(server->Count("refused"), 1 + GameClient::DefaultReconnectionAttempts);
  EXPECT_EQ(events.Count("connectSucceed"), 0);
  EXPECT_EQ(logins, 0);
}

TEST_F(ConnectionTest, WhilePausedALostConnectionFailsAtOnce) {
  ConnectAndWait();
  std::vector<std::string> lines;
  eng::Log::SetCapture([&](eng::LogLevel, std::string_view line) { lines.emplace_back(line); });
  harness.GetEngine().SetApplicationPaused(true);
  // Ends the capture at once, because the lambda holds a reference to the local lines and later
  // log output would spoil the comparison below.
  eng::Log::SetCapture({});
  EXPECT_EQ(lines, Names{"GameClient OnApplicationPause True"});
  // With no attempts left, losing the connection leads straight to connectFailed without a new
  // handshake. Resuming puts the default back, which the last check confirms.
  EXPECT_EQ(Client().SocketManager()->ReconnectionAttempts(), 0);

  const int handshakes = server->Count("handshake");
  server->Drop("close");
  ASSERT_TRUE(PumpUntil([&] { return events.Count("connectFailed") == 1; }));
  EXPECT_EQ(server->Count("handshake"), handshakes);
  EXPECT_EQ(Client().ConnectionState(), ConnectionStates::Disconnected);
  harness.StepSeconds(0.5);
  EXPECT_TRUE(ui.popups.empty()) << "the failure is told by connectFailed alone";
  harness.GetEngine().SetApplicationPaused(false);
  EXPECT_EQ(Client().SocketManager()->ReconnectionAttempts(), GameClient::DefaultReconnectionAttempts);
}

TEST_F(ConnectionTest, ConnectingAgainReplacesTheConnectionAndLogsInOnlyForTheNewOne) {
  ConnectAndWait();
  const std::string first = Client().SocketId();
  events.Clear();
  Client().Connect();
  // Connect has already moved the state to Connecting, so the old connection's Logining cannot
  // satisfy this wait.
  ASSERT_TRUE(PumpUntil([this] { return Client().ConnectionState() == ConnectionStates::Logining; }));
  Pump(ms(100));
  EXPECT_EQ(logins, 2);
  // The old socket's handlers went with it: its disconnect raises nothing.
  EXPECT_EQ(events.names, (Names{"connectStarted", "connectSucceed", "loginStarted"}));
  const auto clients = server->Clients();
  ASSERT_EQ(clients.size(), 1U);
  EXPECT_NE(clients[0]["id"], first);
}

TEST_F(ConnectionTest, CallbacksOfAReplacedConnectionAreIgnored) {
  Client().Connect();
  // The first connection joins and its connect callback waits for a frame that never comes.
  ASSERT_TRUE(WaitUntil([&] { return server->Count("connect") == 1; }));
  // Sleeping, not pumping, gives the join time to reach the client without running a frame, so the
  // first connection's callback is still waiting when the second Connect replaces it.
  std::this_thread::sleep_for(ms(50));
  Client().Connect();
  ASSERT_TRUE(PumpUntil([this] { return Client().ConnectionState() == ConnectionStates::Logining; }));
  Pump(ms(100));
  // Two connections were opened, but the first one's callback must be discarded; a count of 2
  // would mean that it still ran.
  EXPECT_EQ(logins, 1);
  EXPECT_EQ(events.Count("connectSucceed"), 1);
}

}  // namespace
}  // namespace e2e
