#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "e2e/support/Reconnection.h"
#include "e2e/support/TestServer.h"
#include "net/GameClient.h"
#include "net/support/ConnectionEvents.h"
#include "net/support/RecordingGameClientUi.h"
#include "platform/engine/testing/EngineHarness.h"

namespace e2e {

// Runs frames of the harness (about one per millisecond of real time) until done() holds; false
// when it does not within the limit.
inline bool PumpFrames(eng::EngineHarness& harness, const std::function<bool()>& done,
                       std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    harness.Step();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Fast reconnection, to the game server at port.
inline void ConfigureFastReconnection(GameClient& client, int port) {
  client.SetConnectionOptions(FastReconnection());
  client.SetAddress("127.0.0.1", port);
}

// A headless client on a manual frame clock against a game instance of its own. Reconnection
// waits 20 ms between attempts instead of seconds.
class ClientTest : public ::testing::Test {
 protected:
  using ms = std::chrono::milliseconds;

  void SetUp() override {
    if (const std::string why = TestServer::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    server.emplace(ServerOptions());
  }

  virtual nlohmann::json ServerOptions() const { return nlohmann::json::object(); }

  // The client of the running engine (a new one after the old was destroyed), set up for the
  // current server instance: fast reconnection, and logins counted.
  GameClient& Client() {
    GameClient& client = GameClient::Instance();
    Configure(client);
    client.SetLoginStep([this] { ++logins; });
    return client;
  }
  // Fast reconnection, to the current server instance.
  void Configure(GameClient& client) const { ConfigureFastReconnection(client, server->Port()); }

  bool PumpUntil(const std::function<bool()>& done, ms limit = ms(5000)) { return PumpFrames(harness, done, limit); }
  // Waits without running frames, so callbacks handed to the main thread stay queued.
  static bool WaitUntil(const std::function<bool()>& done, ms limit = ms(5000)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(ms(2));
    }
    return true;
  }
  void Pump(ms duration) {
    PumpUntil([] { return false; }, duration);
  }

  // Connects and waits for the connect callback to have run.
  void ConnectAndWait() {
    Client().Connect();
    ASSERT_TRUE(PumpUntil([this] { return Client().ConnectionState() == ConnectionStates::Logining; }))
        << "no connect within 5 s";
  }

  eng::EngineHarness harness;
  struct FreshBus {
    FreshBus() { EventBus::Instance().Initialize(); }
  } freshBus;
  ConnectionEvents events;
  RecordingGameClientUi ui;
  std::optional<ServerInstance> server;
  int logins = 0;
};

}  // namespace e2e
