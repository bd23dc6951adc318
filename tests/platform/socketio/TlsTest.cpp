// https addresses: the certificate and the host name are checked, against a socket.io server over
// TLS with a certificate authority made for the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "platform/socketio/Manager.h"
#include "platform/socketio/support/NodeServer.h"
#include "platform/socketio/support/Recorder.h"
#include "platform/socketio/support/TestCertificates.h"

namespace {

using namespace siotest;
using sio::Manager;
using sio::ManagerOptions;

// Binary mode keeps the PEM text byte for byte. A failed ASSERT returns from this function only,
// and the caller carries on.
void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  ASSERT_TRUE(file.good()) << path;
}

// Each test has its own authority and a directory for the PEM files, which are how the server and
// the client under test receive their certificates.
class TlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (auto why = NodeServer::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    // The process id keeps test processes that run at the same time out of each other's files.
    dir = std::filesystem::temp_directory_path() / ("cardlane-sio-tls-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    WriteText(dir / "ca.pem", authority.CaPem());
  }

  void TearDown() override {
    std::error_code ignored;
    // TearDown also runs after a skipped SetUp, when dir is still empty. The error_code overload
    // keeps a failed removal from throwing.
    if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
  }

  // A server whose certificate names altNames.
  void StartServer(const char* altNames) {
    const TestAuthority::Issued issued = authority.Issue(altNames);
    WriteText(dir / "cert.pem", issued.certPem);
    WriteText(dir / "key.pem", issued.keyPem);
    // emplace destroys a running server before it starts the next, so one test can call this
    // repeatedly.
    server.emplace(std::vector<std::string>{"--tls", dir / "cert.pem", dir / "key.pem"});
  }

  // Connects and reports whether the namespace was joined; the error text otherwise.
  std::string Connect(const std::string& host, bool trustCa) {
    ManagerOptions options;
    options.reconnection = false;
    if (trustCa) options.caFile = dir / "ca.pem";
    // Declared before the manager, and so destroyed after it, because the handlers write into it.
    Recorder recorder;
    Manager manager(server->Address("https", host), options);
    recorder.Listen(manager.Socket(), {"connect", "error"});
    manager.Open();
    // Waits up to about ten seconds for either event. WaitFor can watch just one name, so an
    // "error" is noticed when the current 100 ms slice ends.
    for (int i = 0; i < 100 && recorder.Count("connect") + recorder.Count("error") == 0; ++i) {
      recorder.WaitFor("connect", 1, 100ms);
    }
    if (recorder.Count("connect") == 1) return "connected";
    const auto errors = recorder.Of("error");
    return errors.empty() ? "nothing" : errors[0].Arguments()[0].get<std::string>();
  }

  std::filesystem::path dir;
  TestAuthority authority;
  std::optional<NodeServer> server;
};

TEST_F(TlsTest, ATrustedCertificateForTheHostConnects) {
  StartServer("IP:127.0.0.1,DNS:localhost");
  EXPECT_EQ(Connect("127.0.0.1", true), "connected");
  EXPECT_EQ(Connect("localhost", true), "connected");
}

TEST_F(TlsTest, AWrongOrUntrustedCertificateIsRefusedAndSaysWhy) {
  struct Case {
    const char* altNames;
    const char* host;
    bool trustCa;
    const char* reason;
  };
  // The first two cases trust the authority but use a name the certificate lacks, once as an IP
  // address and once as a host name. The third has the right address but no trusted authority. The
  // reasons are OpenSSL's own texts.
  const Case cases[] = {
      {"DNS:game.example.com", "127.0.0.1", true, "IP address mismatch"},
      {"DNS:game.example.com", "localhost", true, "hostname mismatch"},
      {"IP:127.0.0.1", "127.0.0.1", false, "unable to get local issuer certificate"},
  };
  for (const auto& c : cases) {
    StartServer(c.altNames);
    const std::string result = Connect(c.host, c.trustCa);
    EXPECT_NE(result.find(std::string("TLS handshake failed (") + c.reason + ")"), std::string::npos)
        << c.host << ": " << result;
  }
}

TEST_F(TlsTest, AMissingCertificateFileIsAClearError) {
  ManagerOptions options;
  options.caFile = (dir / "missing.pem").string();
  // The constructor itself has to throw, before Open(), so no server is needed at this address.
  EXPECT_THROW(Manager("https://127.0.0.1:1/socket.io/", options), std::runtime_error);
}

}  // namespace
