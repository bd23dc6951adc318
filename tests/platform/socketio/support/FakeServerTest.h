/*
 * Connects a real Manager to a FakeServer for the protocol tests. Open creates the manager and
 * starts it, Accept takes the connection it makes, and Join does both and completes the handshake.
 * What the manager raises is gathered in the recorder on another thread, while the test scripts
 * the server through connection.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/socketio/Manager.h"
#include "platform/socketio/support/FakeServer.h"
#include "platform/socketio/support/Recorder.h"

namespace siotest {

inline const std::vector<std::string> AllEvents = {"connect",           "disconnect",       "error",
                                                   "reconnect_attempt", "reconnect_failed", "notify"};

// Quick reconnection without jitter, so that tests neither wait nor vary.
inline sio::ManagerOptions QuickOptions(int attempts = 5, std::chrono::milliseconds delay = 10ms) {
  sio::ManagerOptions options;
  options.reconnectionAttempts = attempts;
  options.reconnectionDelay = delay;
  // Equal to the first delay, so that backoff cannot lengthen the wait between attempts.
  options.reconnectionDelayMax = delay;
  options.randomizationFactor = 0;
  options.timeout = 2000ms;
  return options;
}

inline sio::ManagerOptions NoReconnection() {
  auto options = QuickOptions();
  options.reconnection = false;
  return options;
}

// A manager on a FakeServer, every event recorded; connection is the server's side.
class FakeServerTest : public ::testing::Test {
 protected:
  void Open(sio::ManagerOptions options = QuickOptions()) {
    manager = std::make_unique<sio::Manager>(server.Address(), options);
    // Subscribes before Open(), so that not even the earliest event is missed.
    recorder.Listen(manager->Socket(), AllEvents);
    manager->Open();
  }

  void Accept() {
    connection = server.Accept();
    ASSERT_TRUE(connection) << "the client did not connect";
  }

  // Opened, accepted, handshake done and "connect" raised. Use under ASSERT_NO_FATAL_FAILURE.
  void Join(sio::ManagerOptions options = QuickOptions(), const std::string& sid = "nsp-sid") {
    Open(options);
    ASSERT_NO_FATAL_FAILURE(Accept());
    connection->Handshake(sid);
    ASSERT_TRUE(recorder.WaitFor("connect"));
  }

  // Looks at the oldest packet recorded under this name. Strings come back as they are and other
  // values as JSON text, so a boolean reads "true"; "(none)" means no packet or no argument.
  std::string FirstArgument(const std::string& event) {
    const auto packets = recorder.Of(event);
    if (packets.empty() || packets[0].Arguments().empty()) return "(none)";
    const auto& value = packets[0].Arguments()[0];
    return value.is_string() ? value.get<std::string>() : value.dump();
  }

  // The order matters, since members are destroyed in reverse: connection before the server whose
  // loop it uses, and manager before the recorder its handlers write to.
  FakeServer server;
  Recorder recorder;
  std::unique_ptr<sio::Manager> manager;
  std::unique_ptr<FakeConnection> connection;
};

}  // namespace siotest
