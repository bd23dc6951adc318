// The game server over TLS: a game instance with a certificate made for the test, reached through
// https with the certificate and host name checked.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/LoginClientTest.h"
#include "platform/socketio/support/TestCertificates.h"

namespace e2e {
namespace {

class TlsLoginTest : public LoginClientTest {
 protected:
  nlohmann::json ServerOptions() const override {
    nlohmann::json options = LoginClientTest::ServerOptions();
    options["tls"] = {{"cert", issued.certPem}, {"key", issued.keyPem}};
    return options;
  }

  void TearDown() override {
    LoginClientTest::TearDown();
    std::filesystem::remove(caFile);
  }

  // The local instance over TLS, as the client reaches any other host; the test's authority is
  // trusted through the setting for extra certificates, or not at all.
  void UseTls(bool trustAuthority) {
    {
      std::ofstream file(caFile);
      file << authority.CaPem();
    }
    sio::ManagerOptions options;
    options.reconnectionDelay = ms(20);
    options.reconnectionDelayMax = ms(20);
    options.randomizationFactor = 0;
    if (trustAuthority) options.caFile = caFile.string();
    Client().SetConnectionOptions(options);
    Client().SetAddress("127.0.0.1", server->Port(), /*secure=*/true);
  }

  siotest::TestAuthority authority;
  siotest::TestAuthority::Issued issued = authority.Issue("IP:127.0.0.1");
  std::filesystem::path caFile = std::filesystem::temp_directory_path() /
                                 ("cardlane-e2e-ca-" + std::to_string(::getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".pem");
};

TEST_F(TlsLoginTest, AFirstStartLogsInOverTls) {
  UseTls(true);
  FirstStart();
  EXPECT_EQ(Client().Address().rfind("https://", 0), 0u) << Client().Address();
  EXPECT_EQ(Received(), (std::vector<std::string>{"LoginReq", "CreateAccountReq", "LoginReq"}));
  EXPECT_EQ(Client().ConnectionState(), ConnectionStates::Logined);
  EXPECT_EQ(Session::Require().UserId(), "user-1");
}

TEST_F(TlsLoginTest, AnUntrustedCertificateIsRefusedBeforeAnyCredentialLeaves) {
  UseTls(false);
  Connect();
  ASSERT_TRUE(PumpUntil([&] { return events.Count("connectFailed") == 1; }, ms(10000))) << "no give-up";

  ASSERT_GE(events.errors, 1);
  for (const std::string& name : events.names) {
    if (name.rfind("errorOccured:", 0) != 0) continue;
    EXPECT_NE(name.find("TLS handshake failed (unable to get local issuer certificate)"), std::string::npos) << name;
  }
  EXPECT_EQ(events.Count("connectSucceed"), 0);
  EXPECT_EQ(events.Count("loginStarted"), 0);
  EXPECT_EQ(server->Count("handshake"), 0) << "the socket.io handshake never began";
  EXPECT_EQ(server->Count("request"), 0);
  EXPECT_GE(server->Count("tls-refused"), 1);
  EXPECT_EQ(Client().ConnectionState(), ConnectionStates::Disconnected);
}

}  // namespace
}  // namespace e2e
