/*
 * Drives the client's connection through its states without a server and checks the states, the
 * socket manager and the events raised. Addresses point at a closed loopback port, so attempts
 * fail quickly in the background, and what they queue waits for the harness to step a frame. That
 * lets a test close or destroy the client between an attempt and its callbacks. Many tests set the
 * state by hand beforehand, so that a method which should leave it alone can be caught changing
 * it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "net/GameClient.h"
#include "net/support/ConnectionEvents.h"
#include "platform/core/Log.h"
#include "platform/engine/MainThreadWorker.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/testing/EngineHarness.h"

namespace {

// Nothing listens on port 1 of the loopback: connection attempts fail at once.
constexpr int ClosedPort = 1;

class GameClientTest : public ::testing::Test {
 protected:
  // Fast attempts, so that a client left reconnecting to nowhere costs nothing.
  GameClient& Client() {
    GameClient& client = GameClient::Instance();
    sio::ManagerOptions options;
    // Equal first and longest delays keep retries about 10 milliseconds apart, which the short
    // sleeps in the tests below count on.
    options.reconnectionDelay = std::chrono::milliseconds(10);
    options.reconnectionDelayMax = std::chrono::milliseconds(10);
    client.SetConnectionOptions(options);
    return client;
  }

  // Members are built in this order and destroyed in reverse: the engine exists before the bus is
  // emptied, and the recorder subscribes last, so emptying the bus cannot remove its listeners.
  eng::EngineHarness harness;
  // No listener of an earlier test survives; emptied before this test's own are added.
  struct FreshBus {
    FreshBus() { EventBus::Instance().Initialize(); }
  } freshBus;
  ConnectionEvents events;
};

TEST_F(GameClientTest, OneInstanceOnAnObjectThatOutlivesSceneLoads) {
  GameClient& client = GameClient::Instance();
  EXPECT_EQ(&GameClient::Instance(), &client);
  ASSERT_NE(harness.Find("GameClient"), nullptr);
  eng::SceneManager::Register("next", [] {});
  eng::SceneManager::LoadScene("next");
  harness.Step();
  EXPECT_EQ(&GameClient::Instance(), &client);
}

TEST_F(GameClientTest, ConnectWithoutAnAddressDoesNothingAtAll) {
  GameClient& client = Client();
  // A marker state: had Connect begun its work, the state would have become Disconnected or
  // Connecting.
  client.SetConnectionState(ConnectionStates::Logined);
  client.Connect();
  EXPECT_FALSE(client.IsInitialized());
  EXPECT_EQ(MainThreadWorker::Instance(), nullptr);
  EXPECT_EQ(client.SocketManager(), nullptr);
  EXPECT_EQ(client.ConnectionState(), ConnectionStates::Logined);
  EXPECT_TRUE(events.names.empty());
}

TEST_F(GameClientTest, AddressAndInitialize) {
  GameClient& client = Client();
  // The login's credentials cross the network: any server but this machine is reached over TLS.
  client.SetAddress("game.example.org", 8080);
  EXPECT_EQ(client.Address(), "https://game.example.org:8080/socket.io/");
  client.SetAddress("127.0.0.1", 3000);
  EXPECT_EQ(client.Address(), "http://127.0.0.1:3000/socket.io/");
  client.SetAddress("localhost", 3000);
  EXPECT_EQ(client.Address(), "http://localhost:3000/socket.io/");

  // The first call resets the state to Disconnected. Setting Logined again then shows that the
  // second call does nothing, since another reset would wipe it out.
  client.SetConnectionState(ConnectionStates::Logined);
  client.Initialize();
  EXPECT_TRUE(client.IsInitialized());
  EXPECT_NE(MainThreadWorker::Instance(), nullptr);
  EXPECT_EQ(client.ConnectionState(), ConnectionStates::Disconnected);
  client.SetConnectionState(ConnectionStates::Logined);
  client.Initialize();  // once only
  EXPECT_EQ(client.ConnectionState(), ConnectionStates::Logined);
}

TEST_F(GameClientTest, ConnectOpensFromEveryStateButConnected) {
  GameClient& client = Client();
  client.SetAddress("127.0.0.1", ClosedPort);
  for (ConnectionStates from : {ConnectionStates::Disconnected, ConnectionStates::Connecting,
                                ConnectionStates::Logining, ConnectionStates::Logined,
                                ConnectionStates::Reconnecting}) {
    // Has to come before the state is set: the first initialization resets the state and would
    // undo the value under test.
    client.Initialize();
    client.SetConnectionState(from);
    // Drops what setting the state may have raised, so that connectStarted is the sole event left
    // to compare.
    events.Clear();
    client.Connect();
    EXPECT_EQ(client.ConnectionState(), ConnectionStates::Connecting) << static_cast<int>(from);
    EXPECT_NE(client.SocketManager(), nullptr);
    EXPECT_EQ(events.names, std::vector<std::string>{"connectStarted"});
  }

  // The state is set by hand, with no real connection behind it. Keeping the same manager shows
  // that Connect left the running attempts alone.
  client.SetConnectionState(ConnectionStates::Connected);
  const sio::Manager* before = client.SocketManager();
  client.Connect();
  EXPECT_EQ(client.SocketManager(), before);
  EXPECT_EQ(client.ConnectionState(), ConnectionStates::Connected);
  client.Disconnect();
}

TEST_F(GameClientTest, DisconnectClosesForGoodAndIgnoresWhatComesAfter) {
  GameClient& client = Client();
  client.Disconnect();  // nothing to close
  EXPECT_TRUE(events.names.empty());

  client.SetAddress("127.0.0.1", ClosedPort);
  client.Connect();
  // Give the refused attempts time to queue their callbacks, then close before a frame runs them.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // No frame has run since Connect, so callbacks of the refused attempts may still be queued. They
  // belong to a closed connection and must have no effect later.
  client.Disconnect();
  EXPECT_EQ(client.SocketManager(), nullptr);
  EXPECT_EQ(client.ConnectionState(), ConnectionStates::Disconnected);
  EXPECT_EQ(client.SocketId(), "");
  // Forgets the events of the disconnect itself; from here on the three frames must add none.
  events.Clear();
  harness.Step(3);
  EXPECT_TRUE(events.names.empty());
  // Without a connection the request is refused at once with false, and its answer callback must
  // not run.
  EXPECT_FALSE(client.SendRequest(EventType::ChatReq, sio::Bytes{}, [](const PacketReader&) { FAIL(); }));
}

TEST_F(GameClientTest, ABadAddressFailsTheConnectionWithoutThrowing) {
  GameClient& client = Client();
  // The space and line breaks cannot be part of a host. The text is accepted here, and the failure
  // comes out of Connect as two events: the error first, then connectFailed.
  client.SetAddress("bad host\r\nX-Injected: 1", 80);
  EXPECT_NO_THROW(client.Connect());
  EXPECT_EQ(client.SocketManager(), nullptr);
  EXPECT_EQ(client.ConnectionState(), ConnectionStates::Disconnected);
  ASSERT_EQ(events.names.size(), 2U);
  EXPECT_TRUE(events.names[0].starts_with("errorOccured:")) << events.names[0];
  EXPECT_EQ(events.names[1], "connectFailed");
}

TEST_F(GameClientTest, PauseWritesThePlatformLineAndStopsReconnection) {
  std::vector<std::string> lines;
  eng::Log::SetCapture([&](eng::LogLevel, std::string_view line) { lines.emplace_back(line); });
  GameClient& client = Client();
  harness.Step();

  // There is no socket manager yet, so pausing must cope with that and just write its line.
  harness.GetEngine().SetApplicationPaused(true);
  harness.GetEngine().SetApplicationPaused(false);
  EXPECT_EQ(lines, (std::vector<std::string>{"GameClient OnApplicationPause True", "GameClient OnApplicationPause False"}));

  client.SetAddress("127.0.0.1", ClosedPort);
  client.Connect();
  ASSERT_NE(client.SocketManager(), nullptr);
  EXPECT_EQ(client.SocketManager()->ReconnectionAttempts(), GameClient::DefaultReconnectionAttempts);
  // With 0 attempts allowed, the client stops retrying while paused. Resuming restores the default
  // count.
  harness.GetEngine().SetApplicationPaused(true);
  EXPECT_EQ(client.SocketManager()->ReconnectionAttempts(), 0);
  harness.GetEngine().SetApplicationPaused(false);
  EXPECT_EQ(client.SocketManager()->ReconnectionAttempts(), GameClient::DefaultReconnectionAttempts);
  // The capture writes into a local vector, so it is dropped before the disconnect and before the
  // test ends.
  eng::Log::SetCapture({});
  client.Disconnect();
}

TEST_F(GameClientTest, DestroyingTheClientWhileItConnectsIsSafe) {
  GameClient& client = Client();
  client.SetAddress("127.0.0.1", ClosedPort);
  client.Connect();
  // The attempts are still going on in the background when the client's object is destroyed; the
  // two frames after it let the removal take effect.
  eng::Object::Destroy(client.GetGameObject());
  harness.Step(2);
  EXPECT_EQ(harness.Find("GameClient"), nullptr);
  events.Clear();
  // Three times the retry delay, enough for leftover attempts to queue something. The frames after
  // it would then run callbacks for a client that no longer exists.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  harness.Step(2);
  EXPECT_TRUE(events.names.empty());
}

}  // namespace
