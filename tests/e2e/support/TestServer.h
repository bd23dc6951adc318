#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include <sys/types.h>

namespace e2e {

// The test game server (tests/server) of this test program: the one ctest started as a fixture
// (its port file in CARDLANE_TEST_SERVER_FILE), or else one started here for the program's run.
// Spoken to over its HTTP control channel.
class TestServer {
 public:
  // Why there is no server to test against (node or its packages missing), or empty.
  static std::string Unavailable();
  // Throws std::runtime_error when no server can be reached or started.
  static TestServer& Shared();

  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  // A control call: JSON in and out. Throws std::runtime_error with the server's message when
  // the call fails.
  nlohmann::json Call(std::string_view method, std::string_view target,
                      const nlohmann::json& body = nlohmann::json::object()) const;

 private:
  TestServer() = default;
  bool Attach(const std::string& portFile);
  void Start();

  int _control = 0;
  pid_t _child = -1;  // a server started by this program
  std::string _directory;
};

// One game server of its own for a test: its port, scenario, log and held acknowledgements.
// Closed when it goes.
class ServerInstance {
 public:
  explicit ServerInstance(nlohmann::json options = nlohmann::json::object(),
                          nlohmann::json scenario = nlohmann::json::object());
  ~ServerInstance();
  ServerInstance(const ServerInstance&) = delete;
  ServerInstance& operator=(const ServerInstance&) = delete;

  int Port() const { return _port; }

  void SetScenario(const nlohmann::json& scenario) const;
  void SetOptions(const nlohmann::json& options) const;
  int Push(const nlohmann::json& push) const;
  int Release(const nlohmann::json& which = nlohmann::json::object()) const;
  int Drop(std::string_view mode = "close") const;
  // Ends the transport of one socket only.
  int DropSocket(std::string_view socket, std::string_view mode = "close") const;
  int Disconnect() const;
  void Stop(std::string_view mode) const;
  void Start() const;
  nlohmann::json Clients() const;
  nlohmann::json Held() const;
  // The battles of the instance's accounts, as the server keeps them.
  nlohmann::json Battles() const;
  // Ends the accounts' current season now, with its end-reward mails: {ended, season, mails}.
  nlohmann::json EndSeason() const;
  // Log entries of one kind ("request", "connect", "handshake", "refused", ...), oldest first.
  std::vector<nlohmann::json> Entries(std::string_view kind) const;
  int Count(std::string_view kind) const { return static_cast<int>(Entries(kind).size()); }

 private:
  nlohmann::json Call(std::string_view method, std::string_view route,
                      const nlohmann::json& body = nlohmann::json::object()) const;

  std::string _id;
  int _port = 0;
};

}  // namespace e2e
