#include <memory>
#include <string>
#include <vector>

#include "e2e/support/ClientTest.h"

namespace e2e {
namespace {

// Closing at the awkward moments: while connecting, while reconnecting, with acknowledgements in
// flight. Nothing of the closed connection may reach the game afterwards. Run under ASan and TSan.
class CloseTest : public ClientTest {
 protected:
  enum class Closing { Disconnect, Destroy };

  void Close(Closing how) {
    if (how == Closing::Disconnect) {
      Client().Disconnect();
    } else {
      eng::Object::Destroy(Client().GetGameObject());
    }
    harness.Step();
    events.Clear();
  }

  // After the close nothing more arrives: no events, no login, no acknowledgement.
  void ExpectSilence(int loginsBefore) {
    Pump(ms(500));
    EXPECT_TRUE(events.names.empty()) << events.names.front();
    EXPECT_EQ(logins, loginsBefore);
  }

  static constexpr Closing Ways[] = {Closing::Disconnect, Closing::Destroy};
};

TEST_F(CloseTest, WhileConnecting) {
  // Held at the WebSocket handshake, then at the namespace join.
  for (const char* stage : {"handshakeDelayMs", "namespaceDelayMs"}) {
    for (Closing how : Ways) {
      SCOPED_TRACE(std::string(stage) + (how == Closing::Destroy ? " destroy" : " disconnect"));
      server->SetOptions({{"handshakeDelayMs", 0}, {"namespaceDelayMs", 0}});
      server->SetOptions({{stage, 300}});
      Client().Connect();
      ASSERT_TRUE(PumpUntil([&] { return server->Count("handshake") > 0; }));
      Pump(ms(20));
      Close(how);
      ExpectSilence(0);
      if (how == Closing::Disconnect) {
        EXPECT_EQ(Client().ConnectionState(), ConnectionStates::Disconnected);
      }
      server->SetOptions({{"handshakeDelayMs", 0}, {"namespaceDelayMs", 0}});
      // The client is whole afterwards: it connects again at once.
      ConnectAndWait();
      EXPECT_EQ(logins, 1);
      Client().Disconnect();
      logins = 0;
      server.emplace();
    }
  }
}

TEST_F(CloseTest, WhileReconnecting) {
  for (Closing how : Ways) {
    SCOPED_TRACE(how == Closing::Destroy ? "destroy" : "disconnect");
    logins = 0;
    ConnectAndWait();
    server->SetOptions({{"handshakeDelayMs", 300}});
    server->Drop("destroy");
    ASSERT_TRUE(PumpUntil([&] { return events.Count("disconnected") == 1; }));
    ASSERT_EQ(Client().ConnectionState(), ConnectionStates::Reconnecting);
    ASSERT_TRUE(PumpUntil([&] { return server->Count("handshake") == 2; }));
    Close(how);
    ExpectSilence(1);
    server.emplace();
  }
}

TEST_F(CloseTest, WithAcknowledgementsInFlight) {
  const nlohmann::json hold = {{"rules", {{{"request", "ChatReq"}, {"reply", {{"hold", true}, {"code", 1}}}}}}};
  for (const char* how : {"disconnect", "destroy", "drop"}) {
    SCOPED_TRACE(how);
    logins = 0;
    server->SetScenario(hold);
    ConnectAndWait();
    int answered = 0;
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(Client().SendRequest(EventType::ChatReq, sio::Bytes{}, [&](const PacketReader&) { ++answered; }));
    }
    ASSERT_TRUE(PumpUntil([&] { return server->Held().size() == 3; }));

    if (std::string(how) == "drop") {
      // The connection is lost and comes back: the old acknowledgements are gone for good.
      server->Drop("close");
      ASSERT_TRUE(PumpUntil([&] { return logins == 2; }));
      EXPECT_EQ(server->Release(), 0);
      server->SetScenario(nlohmann::json::object());
      bool next = false;
      ASSERT_TRUE(Client().SendRequest(EventType::ChatReq, sio::Bytes{}, [&](const PacketReader&) { next = true; }));
      ASSERT_TRUE(PumpUntil([&] { return next; }));
      Client().Disconnect();
    } else {
      Close(std::string(how) == "destroy" ? Closing::Destroy : Closing::Disconnect);
      server->Release();
      ExpectSilence(1);
    }
    EXPECT_EQ(answered, 0);
    server.emplace();
  }
}

}  // namespace
}  // namespace e2e
